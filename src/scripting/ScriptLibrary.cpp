/*
 * Builds the table of names a script can use without declaring them. The constructor registers the
 * built-in scalar types with their ranges and aliases, the Boolean constants, the unnamed internal
 * types (nil, constant array, empty set, void), TObject and a family of exception classes. Host
 * routines, methods, constructors and properties are given as Pascal declaration text, which
 * ParseSignature runs through the script parser and resolves against the types registered so far,
 * so a type must be added before any declaration that names it. Types are owned by m_ownedTypes
 * and classes by m_classes; the lookup maps hold raw pointers into them, keyed by lowercased name.
 */
#include "scripting/ScriptLibrary.h"

#include <stdexcept>

#include "scripting/ScriptParser.h"

TScriptLibrary::TScriptLibrary() {
  m_integer = Builtin("Integer", stkInteger, sikInteger, INT32_MIN, INT32_MAX);
  // The aliases map to the same type object as Integer, so LongInt and NativeInt are one type
  // wherever types are compared by pointer.
  AddAlias("LongInt", m_integer);
  AddAlias("NativeInt", m_integer);
  m_int64 = Builtin("Int64", stkInteger, sikInt64, INT64_MIN, INT64_MAX);
  m_byte = Builtin("Byte", stkInteger, sikByte, 0, 255);
  Builtin("ShortInt", stkInteger, sikShortInt, -128, 127);
  Builtin("Word", stkInteger, sikWord, 0, 65535);
  Builtin("SmallInt", stkInteger, sikSmallInt, -32768, 32767);
  // AddAlias returns the type it was given, so Cardinal can be created and aliased in one
  // expression.
  AddAlias("LongWord", Builtin("Cardinal", stkInteger, sikCardinal, 0, UINT32_MAX));
  m_char = Builtin("Char", stkChar, sikInteger, 0, 255);
  AddAlias("AnsiChar", m_char);
  m_boolean = Builtin("Boolean", stkBoolean, sikInteger, 0, 1);
  // The Boolean constants are ordinals within the 0..1 range given just above.
  AddConstant("False", m_boolean, int64_t{0});
  AddConstant("True", m_boolean, int64_t{1});
  m_float = Builtin("Double", stkFloat, sikInteger, 0, 0);
  for (const char* alias : {"Extended", "Single", "Real", "Currency", "TDateTime"}) AddAlias(alias, m_float);
  m_string = Builtin("String", stkString, sikInteger, 0, 0);
  for (const char* alias : {"AnsiString", "WideString", "UnicodeString", "ShortString"}) AddAlias(alias, m_string);
  // The nil, constant-array, empty-set and void types have no name, so they go through Own rather
  // than AddType and cannot be named from script text.
  m_nil = Own(std::make_unique<TScriptType>());
  // The const_cast is needed because Own returns a const pointer; the object itself is the
  // non-const one held in m_ownedTypes.
  const_cast<TScriptType*>(m_nil)->Kind = stkNil;
  auto constArray = std::make_unique<TScriptType>();
  constArray->Kind = stkConstArray;
  m_constArray = Own(std::move(constArray));
  auto emptySet = std::make_unique<TScriptType>();
  emptySet->Kind = stkSet;
  m_emptySet = Own(std::move(emptySet));
  m_void = Own(std::make_unique<TScriptType>());

  TScriptClass* object = AddClass("TObject", "");
  AddMethod(object, "procedure Free", [](TScriptCall& call) {
    // A nil Self makes Free do nothing.
    if (call.Self) call.Self->Free();
  });
  AddMethod(object, "function ClassName : string", [](TScriptCall& call) {
    call.Result = call.Self ? call.Self->Class()->Name() : std::string();
  });
  AddConstructor(object, "constructor Create", [object](TScriptCall& call) {
    // The lambda captures the TObject class, so this constructor always builds a plain TObject
    // whichever class it is reached through.
    call.Result = TScriptObjectPtr(std::make_shared<TScriptObject>(object));
  });

  TScriptClass* exception = AddClass("Exception", "TObject");
  // Returns a native constructor bound to the given class, taking the message from argument 0;
  // each exception class gets its own copy of it.
  auto create = [](const TScriptClass* cls) {
    return [cls](TScriptCall& call) {
      call.Result = TScriptObjectPtr(std::make_shared<TScriptExceptionObject>(cls, call.Str(0)));
    };
  };
  AddConstructor(exception, "constructor Create(const Msg : string)", create(exception));
  AddProperty(exception, "property Message : string",
              [](TScriptCall& call) { call.Result = ScriptSelf<TScriptExceptionObject>(call).Message; },
              [](TScriptCall& call) { ScriptSelf<TScriptExceptionObject>(call).Message = call.Str(0); });
  // Each class gets its own constructor so that EConvertError.Create makes an EConvertError.
  for (const char* name : {"EAbort", "EConvertError", "EDivByZero", "ERangeError", "EInvalidCast", "EInvalidOp",
                           "EAccessViolation", "EInvalidPointer", "EStackOverflow", "EOutOfMemory", "EListError",
                           "EStringListError", "EInOutError"}) {
    // Exception is registered just above, which AddClass needs before it will accept "Exception"
    // as a parent.
    TScriptClass* cls = AddClass(name, "Exception");
    AddConstructor(cls, "constructor Create(const Msg : string)", create(cls));
  }
}

TScriptLibrary::~TScriptLibrary() = default;

const TScriptType* TScriptLibrary::Builtin(std::string_view name, TScriptTypeKind kind, TScriptIntKind intKind,
                                           int64_t low, int64_t high) {
  auto type = std::make_unique<TScriptType>();
  type->Kind = kind;
  type->Name = std::string(name);
  type->IntKind = intKind;
  type->Low = low;
  type->High = high;
  return AddType(std::move(type));
}

// The returned pointer stays valid while the library lives, because growing the vector moves only
// the unique_ptrs and not the types.
const TScriptType* TScriptLibrary::Own(std::unique_ptr<TScriptType> type) {
  m_ownedTypes.push_back(std::move(type));
  return m_ownedTypes.back().get();
}

const TScriptType* TScriptLibrary::AddType(std::unique_ptr<TScriptType> type) {
  const TScriptType* stored = Own(std::move(type));
  // Unnamed types are owned but cannot be looked up; registering a second type under the same name
  // replaces the map entry.
  if (!stored->Name.empty()) m_types[LowerName(stored->Name)] = stored;
  if (stored->Kind == stkEnum)
    for (size_t i = 0; i < stored->EnumNames.size(); ++i)
      AddConstant(stored->EnumNames[i], stored, static_cast<int64_t>(i));
  return stored;
}

const TScriptType* TScriptLibrary::AddAlias(std::string_view name, const TScriptType* type) {
  // An alias replaces any type already registered under that name.
  m_types[LowerName(name)] = type;
  return type;
}

const TScriptType* TScriptLibrary::AddEnum(std::string_view name, const std::vector<std::string>& values) {
  auto type = std::make_unique<TScriptType>();
  type->Kind = stkEnum;
  type->Name = std::string(name);
  type->EnumNames = values;
  type->Low = 0;
  // An empty value list gives Low 0 and High -1.
  type->High = static_cast<int64_t>(values.size()) - 1;
  return AddType(std::move(type));
}

const TScriptType* TScriptLibrary::AddSet(std::string_view name, const TScriptType* element) {
  auto type = std::make_unique<TScriptType>();
  type->Kind = stkSet;
  type->Name = std::string(name);
  type->Element = element;
  return AddType(std::move(type));
}

const TScriptType* TScriptLibrary::AddRecord(std::string_view name, const std::vector<TScriptField>& fields) {
  auto type = std::make_unique<TScriptType>();
  type->Kind = stkRecord;
  type->Name = std::string(name);
  type->Fields = fields;
  return AddType(std::move(type));
}

TScriptClass* TScriptLibrary::AddClass(std::string_view name, std::string_view parent) {
  const TScriptClass* base = parent.empty() ? nullptr : FindClass(parent);
  // The parent must be registered earlier; an empty parent makes a root class.
  if (!parent.empty() && !base) throw std::logic_error("script class without its parent: " + std::string(name));
  m_classes.push_back(std::make_unique<TScriptClass>(std::string(name), base));
  TScriptClass* cls = m_classes.back().get();
  m_classByName[LowerName(name)] = cls;
  // The class is also entered as a type, so declarations and scripts can name it as a parameter or
  // variable type.
  m_types[LowerName(name)] = cls->Type();
  return cls;
}

const TScriptType* TScriptLibrary::ResolveDeclaredType(const TAstNode& node) const {
  if (node.Kind == akConstArrayType) return m_constArray;
  // Each "array of T" creates a fresh open-array type owned by the library; nested open arrays
  // resolve by recursion. The const_cast is needed because this method is const while Own adds to
  // the owned list.
  if (node.Kind == akArrayType && node.Kids.size() == 1) {
    auto open = std::make_unique<TScriptType>();
    open->Kind = stkOpenArray;
    open->Element = ResolveDeclaredType(*node.Kids[0]);
    return const_cast<TScriptLibrary*>(this)->Own(std::move(open));
  }
  if (node.Kind != akTypeName) throw std::logic_error("script declaration with an unsupported type");
  const TScriptType* type = FindType(node.Text);
  if (!type) throw std::logic_error("script declaration with an unknown type: " + node.Text);
  return type;
}

TScriptSignature TScriptLibrary::ParseSignature(std::string_view declaration, std::string& name,
                                                bool& isProperty) const {
  std::string text(declaration);
  // Constructors are declared like procedures.
  if (text.rfind("constructor", 0) == 0) text = "procedure" + text.substr(11);
  TAstPtr decl = ScriptParseDeclaration(text);
  name = decl->Text;
  isProperty = (decl->Int & RoutineProperty) != 0;
  TScriptSignature sig;
  // Each parameter group holds its type in Kids[0] (akEmpty when untyped), its mode in Int, its
  // names, and an optional default in Kids[1]; "const A, B : Integer" gives two parameters that
  // share a type and a mode.
  for (const auto& group : decl->Kids[0]->Kids) {
    const TScriptType* type = group->Kids[0]->Kind == akEmpty ? nullptr : ResolveDeclaredType(*group->Kids[0]);
    for (const auto& paramName : group->Names) {
      TScriptParam p;
      p.Name = paramName;
      p.Type = type;
      p.Mode = static_cast<TScriptParamMode>(group->Int);
      // Only literals, named constants, an empty set and a negated integer literal are accepted as
      // defaults; "ACount : Integer = -1" stores -1. A named constant must be registered before
      // the declaration that uses it.
      if (group->Kids.size() > 1) {
        const TAstNode& def = *group->Kids[1];
        p.HasDefault = true;
        if (def.Kind == akIntLit) p.Default = def.Int;
        else if (def.Kind == akStrLit) p.Default = def.Text;
        else if (def.Kind == akFloatLit) p.Default = def.Float;
        else if (def.Kind == akIdent && FindConstant(def.Text)) p.Default = FindConstant(def.Text)->Value;
        else if (def.Kind == akSetCtor && def.Kids.empty()) p.Default = TScriptSet();
        else if (def.Kind == akUnary && def.Op == tkMinus && def.Kids[0]->Kind == akIntLit) p.Default = -def.Kids[0]->Int;
        else throw std::logic_error("script declaration with an unsupported default: " + name);
      }
      sig.Params.push_back(std::move(p));
    }
  }
  // Only a function gets a Result type; a procedure leaves Result as TScriptSignature initialises
  // it.
  if (decl->Int & RoutineFunction) sig.Result = ResolveDeclaredType(*decl->Kids[1]);
  return sig;
}

void TScriptLibrary::AddFunction(std::string_view declaration, TScriptNative fn) {
  std::string name;
  bool isProperty = false;
  TScriptSignature sig = ParseSignature(declaration, name, isProperty);
  // Overloads accumulate under the lowercase name in the order they are registered.
  m_routines[LowerName(name)].push_back({name, std::move(sig), std::move(fn)});
}

void TScriptLibrary::AddMethod(TScriptClass* cls, std::string_view declaration, TScriptNative fn) {
  TScriptMethod m;
  bool isProperty = false;
  m.Sig = ParseSignature(declaration, m.Name, isProperty);
  m.Fn = std::move(fn);
  cls->AddMethod(std::move(m));
}

void TScriptLibrary::AddConstructor(TScriptClass* cls, std::string_view declaration, TScriptNative fn) {
  TScriptMethod m;
  bool isProperty = false;
  m.Sig = ParseSignature(declaration, m.Name, isProperty);
  // A constructor's result is always the class's own type, whatever the declaration text says.
  m.Sig.Result = cls->Type();
  m.Fn = std::move(fn);
  m.Constructor = true;
  cls->AddMethod(std::move(m));
}

void TScriptLibrary::AddProperty(TScriptClass* cls, std::string_view declaration, TScriptNative get,
                                 TScriptNative set, bool isDefault) {
  TScriptProperty p;
  bool isProperty = false;
  TScriptSignature sig = ParseSignature(declaration, p.Name, isProperty);
  // The declared type becomes the property's type and any bracketed parameters become its index
  // list; "property Items[Index : Integer] : string" gives one index parameter.
  if (!isProperty) throw std::logic_error("not a property declaration: " + std::string(declaration));
  p.Type = sig.Result;
  p.Index = std::move(sig.Params);
  p.Get = std::move(get);
  p.Set = std::move(set);
  p.IsDefault = isDefault;
  cls->AddProperty(std::move(p));
}

void TScriptLibrary::AddConstant(std::string_view name, const TScriptType* type, TScriptValue value) {
  // A constant with the same name, in any letter case, is replaced.
  m_constants[LowerName(name)] = {type, std::move(value)};
}

void TScriptLibrary::AddVariable(std::string_view name, const TScriptType* type) {
  // Variables keep their declaration order and a duplicate is not replaced; FindVariable scans
  // linearly and returns the first match.
  m_variables.emplace_back(std::string(name), type);
}

const TScriptType* TScriptLibrary::FindType(std::string_view name) const {
  auto it = m_types.find(LowerName(name));
  return it == m_types.end() ? nullptr : it->second;
}

const TScriptClass* TScriptLibrary::FindClass(std::string_view name) const {
  auto it = m_classByName.find(LowerName(name));
  return it == m_classByName.end() ? nullptr : it->second;
}

const std::vector<TScriptNativeRoutine>* TScriptLibrary::FindRoutines(std::string_view name) const {
  auto it = m_routines.find(LowerName(name));
  return it == m_routines.end() ? nullptr : &it->second;
}

const TScriptConstant* TScriptLibrary::FindConstant(std::string_view name) const {
  auto it = m_constants.find(LowerName(name));
  return it == m_constants.end() ? nullptr : &it->second;
}

const TScriptType* TScriptLibrary::FindVariable(std::string_view name) const {
  for (const auto& [n, type] : m_variables)
    if (SameName(n, name)) return type;
  return nullptr;
}

TScriptObjectPtr TScriptLibrary::MakeException(std::string_view className, std::string message) const {
  const TScriptClass* cls = FindClass(className);
  const TScriptClass* exception = FindClass("Exception");
  // An unknown class, or one that does not descend from Exception, falls back to Exception;
  // MakeException("TObject", ...) therefore gives an Exception object.
  if (!cls || !cls->InheritsFrom(exception)) cls = exception;
  return std::make_shared<TScriptExceptionObject>(cls, std::move(message));
}
