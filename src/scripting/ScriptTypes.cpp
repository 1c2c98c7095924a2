/*
 * Implements the helpers and lookups declared with the script types: ASCII case-insensitive names,
 * wrapping integers to their storage width, building default values, and resolving call arguments.
 * Class lookups walk from a class up its parent chain and stop at the first match, so a
 * descendant's member shadows an ancestor's. A var argument holds a reference, and both argument
 * accessors follow it to the caller's storage.
 */
#include "scripting/ScriptTypes.h"

#include "scripting/ScriptRuntime.h"

// Only the ASCII letters A to Z change; every other byte is copied as it is, so "Count_2" becomes
// "count_2".
std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Folds each byte pair in place instead of building lowered copies; strings of different length
// are rejected before any byte is read.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Each cast keeps the low bits of the 64-bit result, so 300 as sikByte gives 44, and 200 as
// sikShortInt gives -56.
int64_t WrapInteger(int64_t value, TScriptIntKind kind) {
  switch (kind) {
    case sikInteger: return static_cast<int32_t>(value);
    case sikByte: return static_cast<uint8_t>(value);
    case sikShortInt: return static_cast<int8_t>(value);
    case sikWord: return static_cast<uint16_t>(value);
    case sikSmallInt: return static_cast<int16_t>(value);
    case sikCardinal: return static_cast<uint32_t>(value);
    case sikInt64: return value;
  }
  // Reached only for a kind value outside the enumerators; the value passes through unchanged.
  return value;
}

int TScriptType::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < Fields.size(); ++i)
    if (SameName(Fields[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// A declared name always wins; unnamed types are described from their element, recursively, e.g.
// "array of set of Char".
std::string TScriptType::DisplayName() const {
  if (!Name.empty()) return Name;
  switch (Kind) {
    case stkSet: return Element ? "set of " + Element->DisplayName() : "set";
    case stkArray:
    case stkDynArray:
    case stkOpenArray: return "array of " + (Element ? Element->DisplayName() : std::string("?"));
    case stkConstArray: return "array of const";
    case stkRecord: return "record";
    case stkNil: return "nil";
    case stkInteger: return "Integer";
    case stkChar: return "Char";
    case stkEnum: return "enumeration";
    default: return "?";
  }
}

TScriptValue DefaultValue(const TScriptType* type) {
  if (!type) return {};
  switch (type->Kind) {
    case stkInteger:
    case stkChar:
    case stkBoolean:
    // Char, Boolean and enumerations start at 0; an Integer subrange whose lower bound is above
    // zero starts at that bound instead, so 5..10 gives 5.
    case stkEnum: return TScriptValue(int64_t{type->Kind == stkInteger && type->Low > 0 ? type->Low : 0});
    case stkFloat: return TScriptValue(0.0);
    case stkString: return TScriptValue(std::string());
    case stkSet: return TScriptValue(TScriptSet());
    case stkRecord: {
      TScriptArray items;
      items.reserve(type->Fields.size());
      for (const auto& f : type->Fields) items.push_back(DefaultValue(f.Type));
      return TScriptValue(TScriptAggregate(std::move(items)));
    }
    case stkArray: {
      TScriptArray items;
      // Bounds are inclusive: Low 1 and High 3 give 3 items. High below Low gives a count of zero
      // or less, so the array is empty.
      const int64_t count = type->High - type->Low + 1;
      items.reserve(static_cast<size_t>(count > 0 ? count : 0));
      for (int64_t i = 0; i < count; ++i) items.push_back(DefaultValue(type->Element));
      return TScriptValue(TScriptAggregate(std::move(items)));
    }
    case stkDynArray:
    case stkOpenArray:
    // Arrays of these kinds start as a null shared pointer, not as an allocated empty list.
    case stkConstArray: return TScriptValue(TScriptArrayPtr());
    case stkClass:
    case stkNil: return TScriptValue(TScriptObjectPtr());
    case stkVoid: return {};
  }
  return {};
}

// Counts every parameter without a default, wherever it stands in the list.
int TScriptSignature::RequiredCount() const {
  int n = 0;
  for (const auto& p : Params)
    if (!p.HasDefault) ++n;
  return n;
}

const TScriptValue& TScriptCall::Arg(int i) const {
  static const TScriptValue none;
  // An index past the arguments reads as one shared empty value, i.e. zero, empty or nil.
  if (i < 0 || i >= Count) return none;
  const TScriptValue& v = Args[i];
  if (const TScriptValue* target = v.RefTarget()) return *target;
  return v;
}

TScriptValue& TScriptCall::Var(int i) {
  static thread_local TScriptValue scratch;
  // An out-of-range var gets a per-thread scratch value, reset on every such call, so writes to it
  // are discarded.
  if (i < 0 || i >= Count) return scratch = TScriptValue();
  if (TScriptValue* target = Args[i].RefTarget()) return *target;
  return Args[i];
}

// m_name is initialised before m_type.Name copies it; the embedded type points back at this class,
// so Type() stays valid as long as the class.
TScriptClass::TScriptClass(std::string name, const TScriptClass* parent) : m_name(std::move(name)), m_parent(parent) {
  m_type.Kind = stkClass;
  m_type.Name = m_name;
  m_type.Class = this;
}

// A class counts as inheriting from itself.
bool TScriptClass::InheritsFrom(const TScriptClass* other) const {
  for (const TScriptClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}

std::vector<const TScriptMethod*> TScriptClass::FindMethods(std::string_view name) const {
  std::vector<const TScriptMethod*> found;
  for (const TScriptClass* c = this; c; c = c->m_parent) {
    for (const auto& m : c->m_methods)
      if (SameName(m.Name, name)) found.push_back(&m);
    if (!found.empty()) break;  // a class's own overloads hide its ancestors'
  }
  return found;
}

const TScriptProperty* TScriptClass::FindProperty(std::string_view name) const {
  for (const TScriptClass* c = this; c; c = c->m_parent)
    for (const auto& p : c->m_properties)
      if (SameName(p.Name, name)) return &p;
  return nullptr;
}

// The first property marked default, searching from the nearest class upward.
const TScriptProperty* TScriptClass::DefaultProperty() const {
  for (const TScriptClass* c = this; c; c = c->m_parent)
    for (const auto& p : c->m_properties)
      if (p.IsDefault) return &p;
  return nullptr;
}
