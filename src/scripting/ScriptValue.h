// The values a running script works with. Types are known when the script is compiled, so a
// value carries no type of its own beyond which C++ alternative holds it: ordinals (Integer,
// Char, Boolean, enumerations) are 64-bit integers, strings are byte strings in the ANSI code
// page, sets are 256-bit masks, records and static arrays are owned item lists copied with
// their holder, dynamic arrays and objects are shared, and a var parameter is a reference.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TScriptObject;
struct TScriptValue;

using TScriptSet = std::bitset<256>;
using TScriptObjectPtr = std::shared_ptr<TScriptObject>;
using TScriptArray = std::vector<TScriptValue>;
using TScriptArrayPtr = std::shared_ptr<TScriptArray>;

// Records and static arrays: a list of items with value semantics.
class TScriptAggregate {
 public:
  TScriptAggregate();
  explicit TScriptAggregate(TScriptArray items);
  TScriptAggregate(const TScriptAggregate& other);
  TScriptAggregate(TScriptAggregate&& other) noexcept;
  // Same-sized lists are assigned item by item, so references into the items stay valid.
  TScriptAggregate& operator=(const TScriptAggregate& other);
  TScriptAggregate& operator=(TScriptAggregate&& other) noexcept;  // item by item as well
  ~TScriptAggregate();

  // A moved-from list reads as empty.
  TScriptArray& Items() {
    if (!m_items) m_items = std::make_unique<TScriptArray>();
    return *m_items;
  }
  const TScriptArray& Items() const;

 private:
  std::unique_ptr<TScriptArray> m_items;
};

// Where a var parameter points. Keep holds the dynamic array the target lives in, so that the
// storage outlives a SetLength the callee makes on that array.
struct TScriptRef {
  TScriptValue* Ptr = nullptr;
  std::shared_ptr<void> Keep;
};

struct TScriptValue {
  using Variant = std::variant<std::monostate, int64_t, double, std::string, TScriptSet, TScriptAggregate,
                               TScriptArrayPtr, TScriptObjectPtr, TScriptRef>;
  Variant V;

  TScriptValue() = default;
  TScriptValue(int64_t i) : V(i) {}
  TScriptValue(int i) : V(int64_t{i}) {}
  TScriptValue(bool b) : V(int64_t{b ? 1 : 0}) {}
  TScriptValue(double d) : V(d) {}
  TScriptValue(std::string s) : V(std::move(s)) {}
  TScriptValue(const char* s) : V(std::string(s)) {}
  TScriptValue(TScriptSet s) : V(s) {}
  TScriptValue(TScriptAggregate a) : V(std::move(a)) {}
  TScriptValue(TScriptArrayPtr a) : V(std::move(a)) {}
  TScriptValue(TScriptObjectPtr o) : V(std::move(o)) {}
  TScriptValue(TScriptRef r) : V(std::move(r)) {}

  bool IsEmpty() const { return V.index() == 0; }
  bool IsInt() const { return std::holds_alternative<int64_t>(V); }
  bool IsFloat() const { return std::holds_alternative<double>(V); }
  bool IsStr() const { return std::holds_alternative<std::string>(V); }
  bool IsRef() const { return std::holds_alternative<TScriptRef>(V); }

  // Readers never fail: a value of another kind reads as zero, empty or nil.
  int64_t Int() const {
    if (auto p = std::get_if<int64_t>(&V)) return *p;
    if (auto d = std::get_if<double>(&V)) return static_cast<int64_t>(*d);
    return 0;
  }
  bool Bool() const { return Int() != 0; }
  double Float() const {
    if (auto d = std::get_if<double>(&V)) return *d;
    if (auto p = std::get_if<int64_t>(&V)) return static_cast<double>(*p);
    return 0;
  }
  const std::string& Str() const;
  TScriptSet Set() const {
    if (auto s = std::get_if<TScriptSet>(&V)) return *s;
    return {};
  }
  TScriptObject* Obj() const {
    if (auto o = std::get_if<TScriptObjectPtr>(&V)) return o->get();
    return nullptr;
  }
  TScriptObjectPtr ObjPtr() const {
    if (auto o = std::get_if<TScriptObjectPtr>(&V)) return *o;
    return nullptr;
  }
  TScriptArrayPtr Arr() const {
    if (auto a = std::get_if<TScriptArrayPtr>(&V)) return *a;
    return nullptr;
  }
  TScriptValue* RefTarget() const {
    if (auto r = std::get_if<TScriptRef>(&V)) return r->Ptr;
    return nullptr;
  }

  // Writable views; a value of another kind is replaced by an empty one first.
  std::string& StrRef() {
    if (!IsStr()) V = std::string();
    return std::get<std::string>(V);
  }
  TScriptArray& Items();  // the items of a record or static array
  const TScriptArray& Items() const;
  TScriptArrayPtr& ArrRef() {
    if (!std::holds_alternative<TScriptArrayPtr>(V)) V = TScriptArrayPtr();
    return std::get<TScriptArrayPtr>(V);
  }
};

inline TScriptAggregate::TScriptAggregate() : m_items(std::make_unique<TScriptArray>()) {}
inline TScriptAggregate::TScriptAggregate(TScriptArray items)
    : m_items(std::make_unique<TScriptArray>(std::move(items))) {}
inline TScriptAggregate::TScriptAggregate(const TScriptAggregate& other)
    : m_items(std::make_unique<TScriptArray>(other.Items())) {}
inline TScriptAggregate::TScriptAggregate(TScriptAggregate&& other) noexcept : m_items(std::move(other.m_items)) {}
inline TScriptAggregate& TScriptAggregate::operator=(const TScriptAggregate& other) {
  if (this == &other) return *this;
  TScriptArray copy = other.Items();  // other may live inside this record
  if (m_items && m_items->size() == copy.size()) {
    for (size_t i = 0; i < copy.size(); ++i) (*m_items)[i] = std::move(copy[i]);
  } else {
    m_items = std::make_unique<TScriptArray>(std::move(copy));
  }
  return *this;
}
inline TScriptAggregate& TScriptAggregate::operator=(TScriptAggregate&& other) noexcept {
  if (this == &other) return *this;
  if (m_items && other.m_items && m_items->size() == other.m_items->size()) {
    for (size_t i = 0; i < m_items->size(); ++i) (*m_items)[i] = std::move((*other.m_items)[i]);
  } else {
    m_items = std::move(other.m_items);
  }
  return *this;
}
inline TScriptAggregate::~TScriptAggregate() = default;
inline const TScriptArray& TScriptAggregate::Items() const {
  static const TScriptArray empty;
  return m_items ? *m_items : empty;
}

inline const std::string& TScriptValue::Str() const {
  static const std::string empty;
  if (auto s = std::get_if<std::string>(&V)) return *s;
  return empty;
}
inline TScriptArray& TScriptValue::Items() {
  if (!std::holds_alternative<TScriptAggregate>(V)) V = TScriptAggregate();
  return std::get<TScriptAggregate>(V).Items();
}
inline const TScriptArray& TScriptValue::Items() const {
  static const TScriptArray empty;
  if (auto a = std::get_if<TScriptAggregate>(&V)) return a->Items();
  return empty;
}
