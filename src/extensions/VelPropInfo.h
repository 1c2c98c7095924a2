// Published properties without a run-time type system: each persisted class lists its
// properties once (name, kind, getter, setter, default) and the generic writers and
// readers (item collections, settings, language files, scripts) walk that list.
//
//   const TVelClassInfo& TFTPSite::StaticClassInfo() {
//     static const TVelClassInfo info = TVelClassBuilder<TFTPSite>("TFTPSite")
//         .String("Host", &TFTPSite::Host, &TFTPSite::SetHost)
//         .Integer("Port", &TFTPSite::m_port, 21)          // a data member works too
//         .Boolean("Passive", &TFTPSite::Passive, &TFTPSite::SetPassive, false)
//         .Build();
//     return info;
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "text/VelStrUtils.h"

#include "text/VelTypes.h"

// A menu shortcut: virtual-key code + $2000 Shift + $4000 Ctrl + $8000 Alt; 0 is none.
using TShortCut = uint16_t;

enum TVelPropKind {
  pkInteger,
  pkColor,       // TColor, written as RRGGBB
  pkShortCut,    // TShortCut, written as its menu text
  pkChar,        // one byte, written as its code
  pkEnumeration, // Boolean included (names "False", "True")
  pkFloat,
  pkString,
  pkSet,         // EnumSet of an enumeration, written as "[name,name]"
  pkStringList,  // lines; tag layout only
};

// Integers of every integer kind, enumeration ordinals and set bits travel as int64_t.
using TVelPropValue = std::variant<int64_t, double, std::string, std::vector<std::string>>;

class TVelClassInfo;

// Anything with published properties.
class TVelPersistent {
 public:
  virtual ~TVelPersistent() = default;
  virtual const TVelClassInfo& ClassInfo() const = 0;
};

struct TVelPropInfo {
  std::string Name;
  TVelPropKind Kind = pkInteger;
  std::vector<std::string> EnumNames;  // enumeration and set kinds, in ordinal order
  std::function<TVelPropValue(const TVelPersistent&)> Get;
  std::function<void(TVelPersistent&, const TVelPropValue&)> Set;
  std::optional<TVelPropValue> Default;

  bool IsDefault(const TVelPersistent& object) const { return Default && Get(object) == *Default; }
  void ResetToDefault(TVelPersistent& object) const {
    if (Default) Set(object, *Default);
  }
  // Ordinal of an enumerator name (letter case ignored), or -1.
  int EnumValue(std::string_view name) const;
};

class TVelClassInfo {
 public:
  explicit TVelClassInfo(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  // In declaration order.
  const std::vector<TVelPropInfo>& Properties() const { return m_properties; }
  // In ascending order of name, ASCII letters compared without regard to case: the
  // order in which the collection files list them.
  std::vector<const TVelPropInfo*> SortedProperties() const;
  // Letter case ignored; nullptr when the class has no such property.
  const TVelPropInfo* Find(std::string_view name) const;

  // Sets every property that has a default to it.
  void ResetToDefaults(TVelPersistent& object) const;

  void Add(TVelPropInfo property);

 private:
  std::string m_name;
  std::vector<TVelPropInfo> m_properties;
  std::vector<size_t> m_sorted;  // indexes into m_properties, by name
};

// Copies every property of source that target has under the same name and kind (the
// usual Assign between two items of one class).
void CopyProperties(const TVelPersistent& source, TVelPersistent& target);

// Builds the property list of class T. Each property takes either a getter and a setter
// (member functions, or anything callable as get(const T&) / set(T&, value)) or one
// pointer to a data member, and an optional default.
template <class T>
class TVelClassBuilder {
 public:
  explicit TVelClassBuilder(std::string name) : m_info(std::move(name)) {}
  // Starts from the properties of a base class.
  TVelClassBuilder(std::string name, const TVelClassInfo& base) : m_info(std::move(name)) {
    for (const TVelPropInfo& p : base.Properties()) m_info.Add(p);
  }

  template <class... Access>
  TVelClassBuilder& Integer(std::string name, Access... access) {
    return AddScalar<int>(std::move(name), pkInteger, {}, access...);
  }
  template <class... Access>
  TVelClassBuilder& Color(std::string name, Access... access) {
    return AddScalar<TColor>(std::move(name), pkColor, {}, access...);
  }
  template <class... Access>
  TVelClassBuilder& ShortCut(std::string name, Access... access) {
    return AddScalar<TShortCut>(std::move(name), pkShortCut, {}, access...);
  }
  template <class... Access>
  TVelClassBuilder& Char(std::string name, Access... access) {
    return AddScalar<char>(std::move(name), pkChar, {}, access...);
  }
  template <class... Access>
  TVelClassBuilder& Boolean(std::string name, Access... access) {
    return AddScalar<bool>(std::move(name), pkEnumeration, {"False", "True"}, access...);
  }
  template <class E, class... Access>
  TVelClassBuilder& Enumeration(std::string name, std::vector<std::string> names, Access... access) {
    return AddScalar<E>(std::move(name), pkEnumeration, std::move(names), access...);
  }
  template <class... Access>
  TVelClassBuilder& Float(std::string name, Access... access) {
    return AddScalar<double>(std::move(name), pkFloat, {}, access...);
  }
  template <class... Access>
  TVelClassBuilder& String(std::string name, Access... access) {
    return AddScalar<std::string>(std::move(name), pkString, {}, access...);
  }
  template <class E, class... Access>
  TVelClassBuilder& Set(std::string name, std::vector<std::string> names, Access... access) {
    return AddScalar<EnumSet<E>>(std::move(name), pkSet, std::move(names), access...);
  }
  template <class... Access>
  TVelClassBuilder& StringList(std::string name, Access... access) {
    return AddScalar<std::vector<std::string>>(std::move(name), pkStringList, {}, access...);
  }

  TVelClassInfo Build() { return std::move(m_info); }

 private:
  static const T& Self(const TVelPersistent& o) { return static_cast<const T&>(o); }
  static T& Self(TVelPersistent& o) { return static_cast<T&>(o); }

  template <class V>
  static TVelPropValue ToValue(const V& v) {
    if constexpr (std::is_same_v<V, double>) return v;
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::vector<std::string>>) return v;
    else if constexpr (std::is_same_v<V, char>) return int64_t{static_cast<unsigned char>(v)};
    else if constexpr (std::is_enum_v<V>) return static_cast<int64_t>(v);
    else if constexpr (std::is_integral_v<V>) return static_cast<int64_t>(v);
    else return static_cast<int64_t>(v.Bits());  // EnumSet
  }
  template <class V>
  static V FromValue(const TVelPropValue& value) {
    if constexpr (std::is_same_v<V, double>) {
      if (const double* d = std::get_if<double>(&value)) return *d;
      if (const int64_t* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
      return 0.0;
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::vector<std::string>>) {
      if (const V* v = std::get_if<V>(&value)) return *v;
      return V{};
    } else {
      const int64_t* i = std::get_if<int64_t>(&value);
      const int64_t n = i ? *i : 0;
      if constexpr (std::is_same_v<V, bool>) return n != 0;
      else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) return static_cast<V>(n);
      else return V::FromBits(static_cast<uint64_t>(n));
    }
  }

  template <class V, class G, class S>
  TVelClassBuilder& AddAccessors(std::string name, TVelPropKind kind, std::vector<std::string> names, G get, S set,
                                 std::optional<TVelPropValue> def) {
    TVelPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    p.EnumNames = std::move(names);
    p.Get = [get](const TVelPersistent& o) { return ToValue<V>(static_cast<V>(std::invoke(get, Self(o)))); };
    p.Set = [set](TVelPersistent& o, const TVelPropValue& v) { std::invoke(set, Self(o), FromValue<V>(v)); };
    p.Default = std::move(def);
    m_info.Add(std::move(p));
    return *this;
  }

  // (get, set) or (get, set, default)
  template <class V, class G, class S, class... D>
    requires(!std::is_member_object_pointer_v<G>)
  TVelClassBuilder& AddScalar(std::string name, TVelPropKind kind, std::vector<std::string> names, G get, S set,
                              D... def) {
    static_assert(sizeof...(D) <= 1, "at most one default");
    std::optional<TVelPropValue> d;
    if constexpr (sizeof...(D) == 1) d = ToValue<V>(V(def...));
    return AddAccessors<V>(std::move(name), kind, std::move(names), get, set, std::move(d));
  }

  // (member) or (member, default)
  template <class V, class M, class... D>
    requires std::is_member_object_pointer_v<M>
  TVelClassBuilder& AddScalar(std::string name, TVelPropKind kind, std::vector<std::string> names, M member,
                              D... def) {
    static_assert(sizeof...(D) <= 1, "at most one default");
    std::optional<TVelPropValue> d;
    if constexpr (sizeof...(D) == 1) d = ToValue<V>(V(def...));
    auto get = [member](const T& o) { return o.*member; };
    auto set = [member](T& o, const V& v) { o.*member = static_cast<std::remove_cvref_t<decltype(o.*member)>>(v); };
    return AddAccessors<V>(std::move(name), kind, std::move(names), get, set, std::move(d));
  }

  TVelClassInfo m_info;
};
