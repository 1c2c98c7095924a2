// The types of the script language: ordinals, reals, strings, sets, records, arrays and the
// classes the host offers. A type is created once and referred to by pointer; the compiler
// decides every expression's type, so the evaluator never asks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/ScriptValue.h"

// A place in the script text: 1-based row and 1-based byte column.
struct TScriptPos {
  int Row = 0;
  int Col = 0;
  bool operator==(const TScriptPos&) const = default;
};

enum TScriptTypeKind : uint8_t {
  stkInteger,
  stkChar,
  stkBoolean,
  stkEnum,
  stkFloat,
  stkString,
  stkSet,
  stkRecord,
  stkArray,      // static array with bounds
  stkDynArray,   // array of T
  stkOpenArray,  // a parameter declared "array of T": takes any array of T
  stkConstArray, // "array of const": a list of values of any type (Format)
  stkClass,
  stkNil,
  stkVoid,       // a procedure's result
};

// Storage width of an integer type; arithmetic runs in 64 bits and the result is wrapped.
enum TScriptIntKind : uint8_t { sikInteger, sikByte, sikShortInt, sikWord, sikSmallInt, sikCardinal, sikInt64 };

class TScriptClass;
struct TScriptType;

struct TScriptField {
  std::string Name;
  const TScriptType* Type = nullptr;
};

struct TScriptType {
  TScriptTypeKind Kind = stkVoid;
  std::string Name;
  TScriptIntKind IntKind = sikInteger;
  // Ordinal types and subranges: the bounds; static arrays: the index bounds.
  int64_t Low = 0;
  int64_t High = 0;
  // The root of an ordinal subrange (itself for a root type); compatibility compares roots.
  const TScriptType* Base = this;
  std::vector<std::string> EnumNames;
  // Set: the element type (nullptr for the empty set "[]"); arrays: the item type;
  // static arrays: Index is the index type.
  const TScriptType* Element = nullptr;
  const TScriptType* Index = nullptr;
  std::vector<TScriptField> Fields;
  const TScriptClass* Class = nullptr;

  bool IsOrdinal() const {
    return Kind == stkInteger || Kind == stkChar || Kind == stkBoolean || Kind == stkEnum;
  }
  bool IsNumeric() const { return Kind == stkInteger || Kind == stkFloat; }
  bool IsStringLike() const { return Kind == stkString || Kind == stkChar; }
  bool IsArray() const { return Kind == stkArray || Kind == stkDynArray || Kind == stkOpenArray; }
  // -1 when the record has no such field (names compare without regard to case).
  int FieldIndex(std::string_view name) const;
  // Text for messages: the declared name, or a description.
  std::string DisplayName() const;
};

// The default value of a variable of the type: zero, empty, nil, or a record of defaults.
TScriptValue DefaultValue(const TScriptType* type);
// Wraps an integer into the range of its storage width.
int64_t WrapInteger(int64_t value, TScriptIntKind kind);
// Lower-cased ASCII copy: names are compared without regard to case.
std::string LowerName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

enum TScriptParamMode : uint8_t { spmValue, spmConst, spmVar, spmOut };

struct TScriptParam {
  std::string Name;
  const TScriptType* Type = nullptr;
  TScriptParamMode Mode = spmValue;
  bool HasDefault = false;
  TScriptValue Default;
  bool ByRef() const { return Mode == spmVar || Mode == spmOut; }
};

struct TScriptSignature {
  std::vector<TScriptParam> Params;
  const TScriptType* Result = nullptr;  // nullptr for a procedure
  int RequiredCount() const;
};

class TScriptContext;

// What a host routine receives: evaluated arguments (a var parameter holds a reference to the
// caller's storage), the object for methods, and the result to fill.
struct TScriptCall {
  TScriptContext& Ctx;
  TScriptObject* Self;
  TScriptValue* Args;
  int Count;
  TScriptValue Result;

  int64_t Int(int i) const { return Arg(i).Int(); }
  bool Bool(int i) const { return Arg(i).Bool(); }
  double Float(int i) const { return Arg(i).Float(); }
  const std::string& Str(int i) const { return Arg(i).Str(); }
  TScriptSet Set(int i) const { return Arg(i).Set(); }
  TScriptObject* Obj(int i) const { return Arg(i).Obj(); }
  const TScriptValue& Arg(int i) const;
  // The caller's variable behind a var parameter.
  TScriptValue& Var(int i);
};

using TScriptNative = std::function<void(TScriptCall&)>;

struct TScriptMethod {
  std::string Name;
  TScriptSignature Sig;
  TScriptNative Fn;
  bool Constructor = false;
};

struct TScriptProperty {
  std::string Name;
  const TScriptType* Type = nullptr;
  std::vector<TScriptParam> Index;  // indexed properties: List.Strings[I]
  TScriptNative Get;                // Args: the index values
  TScriptNative Set;                // Args: the index values, then the new value; nullptr: read only
  bool IsDefault = false;           // List[I] means List.Strings[I]
};

class TScriptClass {
 public:
  TScriptClass(std::string name, const TScriptClass* parent);
  const std::string& Name() const { return m_name; }
  const TScriptClass* Parent() const { return m_parent; }
  const TScriptType* Type() const { return &m_type; }
  bool InheritsFrom(const TScriptClass* other) const;

  void AddMethod(TScriptMethod method) { m_methods.push_back(std::move(method)); }
  void AddProperty(TScriptProperty property) { m_properties.push_back(std::move(property)); }
  // Overloads of a method, the nearest class first (empty when none).
  std::vector<const TScriptMethod*> FindMethods(std::string_view name) const;
  const TScriptProperty* FindProperty(std::string_view name) const;
  const TScriptProperty* DefaultProperty() const;

 private:
  std::string m_name;
  const TScriptClass* m_parent;
  TScriptType m_type;
  std::vector<TScriptMethod> m_methods;
  std::vector<TScriptProperty> m_properties;
};

// An instance of a host class. Free marks it freed; the storage goes with the last reference,
// so a script that uses a freed object gets an error rather than a crash.
class TScriptObject {
 public:
  explicit TScriptObject(const TScriptClass* cls) : m_class(cls) {}
  virtual ~TScriptObject() = default;
  const TScriptClass* Class() const { return m_class; }
  bool Freed() const { return m_freed; }
  // Objects the host owns (the editor, the window) ignore Free.
  virtual void Free() { m_freed = true; }

 private:
  const TScriptClass* m_class;
  bool m_freed = false;
};
