// The compiler's declarations part: scopes, constants, types, variables and routines.
#include "scripting/ScriptCompiler.h"

// Only references are kept, so the library and the program must outlive the compiler.
TScriptCompiler::TScriptCompiler(const TScriptLibrary& library, TScriptProgram& program)
    : m_lib(library), m_prog(program) {}

void TScriptCompiler::Fail(TScriptPos pos, const std::string& text) const { throw EScriptCompileError(pos, text); }

// The main routine takes index 0, and its position comes from the last kid, the main compound; an
// AST without kids cannot be compiled here. Host variables are declared first, so a script global
// with the same name fails as a duplicate. Every forward declaration is checked for a definition
// before any body is compiled. Bodies are compiled only after all global declarations, so a body
// may refer to routines and globals declared after it.
void TScriptCompiler::Compile(const TAstNode& ast) {
  auto main = std::make_unique<TScriptRoutine>();
  main->Name = "main";
  main->Pos = ast.Kids.back()->Pos;
  main->Defined = true;
  m_prog.Routines.push_back(std::move(main));
  TRoutineState mainState;
  mainState.Routine = m_prog.Routines[0].get();
  m_state = &mainState;

  DeclareHostVariables();
  Declarations(ast, 0, ast.Kids.size() - 1, true);
  for (const auto& [decl, routine] : m_bodies)
    if (!routine->Defined) Fail(routine->Pos, "Unsatisfied forward declaration: '" + routine->Name + "'");
  // Entries for forward declarations are skipped; the defining declaration has its own entry for
  // the same routine.
  for (const auto& [decl, routine] : m_bodies)
    if (!(decl->Int & RoutineForward)) RoutineBody(*decl, routine);

  // RoutineBody leaves m_state null, so the main state is restored. NextIndex restarts at 0, as it
  // does in a fresh routine state. The index is reserved before StatementList runs, so the outer
  // block keeps the first number.
  m_state = &mainState;
  mainState.NextIndex = 0;
  const TAstNode& body = *ast.Kids.back();
  const int index = mainState.NextIndex++;
  auto block = MakeCompound(StatementList(body), body.Pos);
  block->Index = index;
  m_prog.Routines[0]->Body = std::move(block);
  m_state = nullptr;
}

// Each host variable gets a global slot holding its type's default, and the slot is published in
// HostVariables under the lower-cased name. These entries go straight into m_globals, bypassing
// Define's duplicate check.
void TScriptCompiler::DeclareHostVariables() {
  for (const auto& [name, type] : m_lib.Variables()) {
    TSymbol s;
    s.Kind = skVar;
    s.Type = type;
    s.Storage = ssGlobal;
    s.Slot = NewSlot(type, true);
    m_prog.HostVariables[LowerName(name)] = s.Slot;
    m_globals[LowerName(name)] = std::move(s);
  }
}

// The range is half-open, [first, last). Routines are only declared here; their bodies are queued
// in m_bodies and compiled later.
void TScriptCompiler::Declarations(const TAstNode& owner, size_t first, size_t last, bool global) {
  for (size_t i = first; i < last; ++i) {
    const TAstNode& decl = *owner.Kids[i];
    switch (decl.Kind) {
      case akConstDecl: ConstDecl(decl, global); break;
      case akTypeDecl: TypeDecl(decl, global); break;
      case akVarDecl: VarDecl(decl, global); break;
      case akRoutine: {
        TScriptRoutine* routine = RoutineDecl(decl);
        m_bodies.emplace_back(&decl, routine);
        break;
      }
      default: Fail(decl.Pos, "Declaration expected");
    }
  }
}

// Names compare case-insensitively, and only the current scope is checked. A local may therefore
// share a global's name, but declaring Count and then COUNT in the same scope fails.
void TScriptCompiler::Define(const std::string& name, TSymbol symbol, TScriptPos pos, bool global) {
  TScope& scope = CurrentScope(global);
  const std::string key = LowerName(name);
  if (scope.count(key)) Fail(pos, "Duplicate identifier '" + name + "'");
  symbol.Pos = pos;
  scope[key] = std::move(symbol);
}

// Appends the type's default value to the global or the current routine's initial slots and
// returns its index. For example, with 3 entries already present the new slot is 3. A local slot
// needs m_state to be set.
int TScriptCompiler::NewSlot(const TScriptType* type, bool global) {
  std::vector<TScriptValue>& init = global ? m_prog.GlobalInit : m_state->Routine->SlotInit;
  init.push_back(DefaultValue(type));
  return static_cast<int>(init.size()) - 1;
}

// Searches exception-handler scopes from the innermost out, then the routine's locals, then the
// globals. The main body keeps its declarations among the globals, so its Locals are skipped.
const TScriptCompiler::TSymbol* TScriptCompiler::Lookup(const std::string& name) const {
  const std::string key = LowerName(name);
  if (m_state) {
    for (auto it = m_state->Blocks.rbegin(); it != m_state->Blocks.rend(); ++it)
      if (auto found = it->find(key); found != it->end()) return &found->second;
    if (!m_state->Main)
      if (auto found = m_state->Locals.find(key); found != m_state->Locals.end()) return &found->second;
  }
  if (auto found = m_globals.find(key); found != m_globals.end()) return &found->second;
  return nullptr;
}

// The declared type, when given, is the hint for the value, and it replaces the type ConstantValue
// infers.
void TScriptCompiler::ConstDecl(const TAstNode& decl, bool global) {
  const TScriptType* declared = decl.Kids.size() > 1 ? ResolveType(*decl.Kids[1], false) : nullptr;
  TSymbol s;
  s.Kind = skConst;
  s.Value = ConstantValue(*decl.Kids[0], declared, &s.Type);
  if (declared) s.Type = declared;
  Define(decl.Text, std::move(s), decl.Pos, global);
}

void TScriptCompiler::TypeDecl(const TAstNode& decl, bool global) {
  const TScriptType* type = ResolveType(*decl.Kids[0], false);
  // Only unnamed, non-class types are renamed. An alias such as type T = Integer therefore leaves
  // Integer's name as it is.
  if (type->Name.empty() && type->Kind != stkClass) {
    // Name the new type after its declaration, for messages.
    const_cast<TScriptType*>(type)->Name = decl.Text;
  }
  TSymbol s;
  s.Kind = skType;
  s.Type = type;
  Define(decl.Text, std::move(s), decl.Pos, global);
}

// All names share one resolved type but each gets its own slot. An initial value, converted to
// that type, overwrites the slot's default.
void TScriptCompiler::VarDecl(const TAstNode& decl, bool global) {
  const TScriptType* type = ResolveType(*decl.Kids[0], false);
  for (size_t i = 0; i < decl.Names.size(); ++i) {
    TSymbol s;
    s.Kind = skVar;
    s.Type = type;
    s.Storage = global ? ssGlobal : ssLocal;
    s.Slot = NewSlot(type, global);
    if (decl.Kids.size() > 1) {
      TScriptValue value = ConstantValue(*decl.Kids[1], type);
      (global ? m_prog.GlobalInit : m_state->Routine->SlotInit)[static_cast<size_t>(s.Slot)] = std::move(value);
    }
    Define(decl.Names[i], std::move(s), decl.NamePos[i], global);
  }
}

// Each parameter group yields one parameter per name, with the group's type and mode. Once a
// parameter has a default, every later one needs one: (a: Integer = 1; b: Integer) fails on b,
// while (a, b: Integer = 0) gives both the default. Only functions resolve a result type.
TScriptSignature TScriptCompiler::Signature(const TAstNode& decl) {
  TScriptSignature sig;
  for (const auto& group : decl.Kids[0]->Kids) {
    if (group->Kids[0]->Kind == akEmpty) Fail(group->Pos, "Untyped parameters are not supported");
    const TScriptType* type = ResolveType(*group->Kids[0], true);
    for (const auto& name : group->Names) {
      TScriptParam p;
      p.Name = name;
      p.Type = type;
      p.Mode = static_cast<TScriptParamMode>(group->Int);
      if (group->Kids.size() > 1) {
        if (p.ByRef()) Fail(group->Kids[1]->Pos, "A var parameter cannot have a default value");
        p.HasDefault = true;
        p.Default = ConstantValue(*group->Kids[1], type);
      } else if (!sig.Params.empty() && sig.Params.back().HasDefault) {
        Fail(group->Pos, "Default value required for '" + name + "'");
      }
      sig.Params.push_back(std::move(p));
    }
  }
  if (decl.Int & RoutineFunction) sig.Result = ResolveType(*decl.Kids[1], false);
  return sig;
}

// Parameter names and defaults are ignored; only count, result type, and each parameter's type and
// mode must match.
static bool SameSignature(const TScriptSignature& a, const TScriptSignature& b) {
  if (a.Params.size() != b.Params.size() || a.Result != b.Result) return false;
  for (size_t i = 0; i < a.Params.size(); ++i)
    if (a.Params[i].Type != b.Params[i].Type || a.Params[i].Mode != b.Params[i].Mode) return false;
  return true;
}

// Routines live only in the global scope. An existing name is accepted only if it is an undefined
// routine and this declaration is not itself forward. Thus forward P followed by a P with a body
// returns the same routine, now Defined, whereas a second forward P fails. A new routine's index
// is its position in Routines, so the first one declared gets index 1.
TScriptRoutine* TScriptCompiler::RoutineDecl(const TAstNode& decl) {
  TScriptSignature sig = Signature(decl);
  const bool forward = (decl.Int & RoutineForward) != 0;
  if (const TSymbol* earlier = m_globals.count(LowerName(decl.Text)) ? &m_globals[LowerName(decl.Text)] : nullptr) {
    TScriptRoutine* r = earlier->Kind == skRoutine ? earlier->Routine : nullptr;
    if (!r || r->Defined || forward) Fail(decl.Pos, "Duplicate identifier '" + decl.Text + "'");
    if (!SameSignature(r->Sig, sig)) Fail(decl.Pos, "Declaration of '" + decl.Text + "' differs from its forward declaration");
    r->Sig = std::move(sig);  // the body uses the defining declaration's parameter names
    r->Defined = true;
    return r;
  }
  auto routine = std::make_unique<TScriptRoutine>();
  routine->Name = decl.Text;
  routine->Index = static_cast<int>(m_prog.Routines.size());
  routine->Pos = decl.Pos;
  routine->Sig = std::move(sig);
  routine->Defined = !forward;
  TScriptRoutine* r = routine.get();
  m_prog.Routines.push_back(std::move(routine));
  TSymbol s;
  s.Kind = skRoutine;
  s.Routine = r;
  s.Type = r->Sig.Result;
  Define(decl.Text, std::move(s), decl.Pos, true);
  return r;
}

// Slots are rebuilt from 0 in a fixed order: parameters, then Result, then local declarations. For
// function F(a, b: Integer): Integer with var x, the slots are a = 0, b = 1, Result = 2 and x = 3.
// That order matches where UserCall writes the arguments.
void TScriptCompiler::RoutineBody(const TAstNode& decl, TScriptRoutine* routine) {
  TRoutineState state;
  state.Routine = routine;
  state.Main = false;
  m_state = &state;
  routine->SlotInit.clear();
  for (const TScriptParam& p : routine->Sig.Params) {
    TSymbol s;
    s.Kind = skVar;
    s.Type = p.Type;
    s.Storage = p.ByRef() ? ssRef : ssLocal;
    s.ReadOnly = p.Mode == spmConst;
    // A by-reference parameter's slot starts from a nullptr-typed default, since a call fills it
    // with a reference.
    s.Slot = NewSlot(p.ByRef() ? nullptr : p.Type, false);
    Define(p.Name, std::move(s), decl.Pos, false);
  }
  if (routine->Sig.Result) {
    routine->ResultSlot = NewSlot(routine->Sig.Result, false);
    TSymbol s;
    s.Kind = skVar;
    s.Type = routine->Sig.Result;
    s.Storage = ssLocal;
    s.Slot = routine->ResultSlot;
    // Result is defined among the locals, so a parameter named Result fails as a duplicate.
    Define("Result", std::move(s), decl.Pos, false);
  }
  // Kids between the result type and the body are the routine's local declarations.
  Declarations(decl, 2, decl.Kids.size() - 1, false);
  const TAstNode& body = *decl.Kids.back();
  const int index = state.NextIndex++;
  auto block = MakeCompound(StatementList(body), body.Pos);
  block->Index = index;
  routine->Body = std::move(block);
  m_state = nullptr;
}
