// What a script can name without declaring it: the built-in types, the host's types, classes,
// routines, constants and variables. Hosts declare their members in Pascal text
// ("function GetWord(const AValue : String; AIndex : Integer; ADelimiter : TCharSet) : String"),
// resolved against the types declared before.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scripting/ScriptRuntime.h"
#include "scripting/ScriptTypes.h"

struct TScriptNativeRoutine {
  std::string Name;
  TScriptSignature Sig;
  TScriptNative Fn;
};

struct TScriptConstant {
  const TScriptType* Type = nullptr;
  TScriptValue Value;
};

// The object behind Exception and its descendants.
class TScriptExceptionObject : public TScriptObject {
 public:
  TScriptExceptionObject(const TScriptClass* cls, std::string message)
      : TScriptObject(cls), Message(std::move(message)) {}
  std::string Message;
};

class TScriptLibrary {
 public:
  // The built-in types, TObject and the exception classes.
  TScriptLibrary();
  TScriptLibrary(const TScriptLibrary&) = delete;
  TScriptLibrary& operator=(const TScriptLibrary&) = delete;
  ~TScriptLibrary();

  // --- built-in types ---
  const TScriptType* Integer() const { return m_integer; }
  const TScriptType* Int64() const { return m_int64; }
  const TScriptType* Byte() const { return m_byte; }
  const TScriptType* Char() const { return m_char; }
  const TScriptType* Boolean() const { return m_boolean; }
  const TScriptType* Float() const { return m_float; }
  const TScriptType* String() const { return m_string; }
  const TScriptType* Nil() const { return m_nil; }
  const TScriptType* ConstArray() const { return m_constArray; }
  const TScriptType* EmptySet() const { return m_emptySet; }
  const TScriptType* Void() const { return m_void; }

  // --- declaring ---
  // A type under its name (and its enumeration values as constants); returns the stored type.
  const TScriptType* AddType(std::unique_ptr<TScriptType> type);
  const TScriptType* AddAlias(std::string_view name, const TScriptType* type);
  const TScriptType* AddEnum(std::string_view name, const std::vector<std::string>& values);
  const TScriptType* AddSet(std::string_view name, const TScriptType* element);
  const TScriptType* AddRecord(std::string_view name, const std::vector<TScriptField>& fields);
  TScriptClass* AddClass(std::string_view name, std::string_view parent);
  void AddFunction(std::string_view declaration, TScriptNative fn);  // repeat for overloads
  void AddMethod(TScriptClass* cls, std::string_view declaration, TScriptNative fn);
  void AddConstructor(TScriptClass* cls, std::string_view declaration, TScriptNative fn);
  // "property Name : Type" or "property Name[Index : Integer] : Type"; set nullptr: read only.
  void AddProperty(TScriptClass* cls, std::string_view declaration, TScriptNative get, TScriptNative set,
                   bool isDefault = false);
  void AddConstant(std::string_view name, const TScriptType* type, TScriptValue value);
  void AddVariable(std::string_view name, const TScriptType* type);

  // --- looking up (names compare without regard to case) ---
  const TScriptType* FindType(std::string_view name) const;
  const TScriptClass* FindClass(std::string_view name) const;
  const std::vector<TScriptNativeRoutine>* FindRoutines(std::string_view name) const;
  const TScriptConstant* FindConstant(std::string_view name) const;
  const TScriptType* FindVariable(std::string_view name) const;
  const std::vector<std::pair<std::string, const TScriptType*>>& Variables() const { return m_variables; }

  // An exception object of the named class (Exception when the name is unknown).
  TScriptObjectPtr MakeException(std::string_view className, std::string message) const;
  // Open-array and other types made while declaring, owned here.
  const TScriptType* Own(std::unique_ptr<TScriptType> type);

 private:
  TScriptSignature ParseSignature(std::string_view declaration, std::string& name, bool& isProperty) const;
  const TScriptType* ResolveDeclaredType(const struct TAstNode& node) const;
  const TScriptType* Builtin(std::string_view name, TScriptTypeKind kind, TScriptIntKind intKind, int64_t low,
                             int64_t high);

  std::vector<std::unique_ptr<TScriptType>> m_ownedTypes;
  std::vector<std::unique_ptr<TScriptClass>> m_classes;
  std::unordered_map<std::string, const TScriptType*> m_types;
  std::unordered_map<std::string, TScriptClass*> m_classByName;
  std::unordered_map<std::string, std::vector<TScriptNativeRoutine>> m_routines;
  std::unordered_map<std::string, TScriptConstant> m_constants;
  std::vector<std::pair<std::string, const TScriptType*>> m_variables;

  const TScriptType* m_integer = nullptr;
  const TScriptType* m_int64 = nullptr;
  const TScriptType* m_byte = nullptr;
  const TScriptType* m_char = nullptr;
  const TScriptType* m_boolean = nullptr;
  const TScriptType* m_float = nullptr;
  const TScriptType* m_string = nullptr;
  const TScriptType* m_nil = nullptr;
  const TScriptType* m_constArray = nullptr;
  const TScriptType* m_emptySet = nullptr;
  const TScriptType* m_void = nullptr;
};

// Checks a call's self object against the class a host method belongs to.
template <typename T>
T& ScriptSelf(TScriptCall& call) {
  auto* self = dynamic_cast<T*>(call.Self);
  if (!self) call.Ctx.Raise("EInvalidCast", "Invalid class typecast");
  return *self;
}
