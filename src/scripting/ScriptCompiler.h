// Turns a parse tree into an executable program: resolves every name to a slot, a constant,
// a routine or a host member, decides every expression's type, inserts the conversions, and
// reports the first error with its row and column (EScriptCompileError).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "scripting/ScriptAst.h"
#include "scripting/ScriptLibrary.h"
#include "scripting/ScriptNodes.h"

class TScriptCompiler {
 public:
  TScriptCompiler(const TScriptLibrary& library, TScriptProgram& program);
  // Fills the program; raises EScriptCompileError.
  void Compile(const TAstNode& ast);

 private:
  enum TSymKind : uint8_t { skVar, skConst, skType, skRoutine };
  struct TSymbol {
    TSymKind Kind = skVar;
    const TScriptType* Type = nullptr;
    TScriptStorage Storage = ssGlobal;
    int Slot = 0;
    bool ReadOnly = false;  // const parameters
    TScriptValue Value;     // constants
    TScriptRoutine* Routine = nullptr;
    TScriptPos Pos;
  };
  using TScope = std::unordered_map<std::string, TSymbol>;

  // What a name or designator stands for before it is read, called or assigned.
  enum TRefKind : uint8_t { rkValue, rkType, rkRoutine, rkNatives, rkMagic, rkMethod, rkProperty, rkStrElem };
  struct TRef {
    TRefKind Kind = rkValue;
    TScriptExprPtr Expr;  // rkValue: the value; rkMethod / rkProperty: the object (nullptr: class level);
                          // rkStrElem: the string
    TScriptExprPtr Index;  // rkStrElem: the index
    const TScriptType* Type = nullptr;       // rkType
    TScriptRoutine* Routine = nullptr;       // rkRoutine
    const std::vector<TScriptNativeRoutine>* Natives = nullptr;
    std::vector<const TScriptMethod*> Methods;
    const TScriptClass* Class = nullptr;     // rkMethod on a class (constructors)
    const TScriptProperty* Property = nullptr;
    TScriptArgs PropertyIndex;
    bool PropertyIndexed = false;  // index given
    bool ReadOnly = false;         // a const parameter
    std::string Name;
    TScriptPos Pos;
  };
  struct TCallResult {
    TScriptExprPtr Expr;
    TScriptStmtPtr Stmt;
  };
  struct TWith {
    const TScriptType* Type;
    TScriptStorage Storage;
    int Slot;
  };
  struct TRoutineState {
    TScriptRoutine* Routine = nullptr;
    bool Main = true;
    TScope Locals;
    std::vector<TScope> Blocks;  // names of exception handlers
    std::vector<TWith> Withs;
    int Loops = 0;
    int NextIndex = 0;
  };

  [[noreturn]] void Fail(TScriptPos pos, const std::string& text) const;

  // --- declarations (ScriptCompiler.cpp) ---
  void DeclareHostVariables();
  void Declarations(const TAstNode& owner, size_t first, size_t last, bool global);
  void ConstDecl(const TAstNode& decl, bool global);
  void TypeDecl(const TAstNode& decl, bool global);
  void VarDecl(const TAstNode& decl, bool global);
  TScriptRoutine* RoutineDecl(const TAstNode& decl);
  void RoutineBody(const TAstNode& decl, TScriptRoutine* routine);
  TScriptSignature Signature(const TAstNode& decl);
  void Define(const std::string& name, TSymbol symbol, TScriptPos pos, bool global);
  int NewSlot(const TScriptType* type, bool global);
  const TSymbol* Lookup(const std::string& name) const;
  TScope& CurrentScope(bool global) { return global ? m_globals : m_state->Locals; }

  // --- types (ScriptCompilerTypes.cpp) ---
  const TScriptType* ResolveType(const TAstNode& typeNode, bool parameter);
  const TScriptType* NamedType(const TAstNode& typeNode);
  const TScriptType* Own(std::unique_ptr<TScriptType> type);
  const TScriptType* SetOf(const TScriptType* element, TScriptPos pos);
  const TScriptType* DynArrayOf(const TScriptType* element);
  static bool SameType(const TScriptType* a, const TScriptType* b);
  static bool Assignable(const TScriptType* target, const TScriptType* source);
  // What a var parameter accepts: the same type, or an integer of the same width.
  static bool VarCompatible(const TScriptType* param, const TScriptType* arg);
  static bool OrdinalCompatible(const TScriptType* a, const TScriptType* b);
  // nullptr when the source cannot be assigned to the target.
  TScriptExprPtr Coerce(TScriptExprPtr e, const TScriptType* target, bool quiet = false);
  TScriptValue ConstantValue(const TAstNode& ast, const TScriptType* hint, const TScriptType** type = nullptr);
  int64_t ConstantOrdinal(const TAstNode& ast, const TScriptType** type = nullptr);
  TScriptExprPtr Fold(TScriptExprPtr e);

  // --- expressions (ScriptCompilerExpr.cpp) ---
  TScriptExprPtr Expr(const TAstNode& ast, const TScriptType* hint = nullptr);
  TScriptExprPtr ExprOf(const TAstNode& ast, const TScriptType* type);  // compiled and converted
  TScriptExprPtr Condition(const TAstNode& ast);
  TScriptExprPtr Literal(const TAstNode& ast);
  TScriptExprPtr Unary(const TAstNode& ast);
  TScriptExprPtr Binary(const TAstNode& ast);
  TScriptExprPtr Arithmetic(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, TScriptPos pos);
  TScriptExprPtr Relation(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, TScriptPos pos);
  TScriptExprPtr SetConstructor(const TAstNode& ast, const TScriptType* hint);
  TScriptExprPtr ArrayConstructor(const TAstNode& ast, const TScriptType* type);
  bool ContainsUserCall(const TAstNode& ast) const;

  // --- designators and calls (ScriptCompilerCall.cpp) ---
  TRef Resolve(const TAstNode& ast);
  TRef ResolveName(const TAstNode& ast);
  TRef ResolveMember(const TAstNode& ast);
  TRef ResolveIndex(const TAstNode& ast);
  TRef MemberOf(TScriptExprPtr object, const TScriptType* type, const std::string& name, TScriptPos pos);
  TScriptExprPtr IndexValue(TScriptExprPtr base, const TAstNode& index);
  TScriptExprPtr ToValue(TRef ref);
  TCallResult Call(TRef callee, const std::vector<const TAstNode*>& args, TScriptPos pos, bool statement);
  TScriptArgs BindArgs(const TScriptSignature& sig, std::vector<TScriptExprPtr> args, TScriptPos pos,
                       const std::string& name);
  std::vector<TScriptExprPtr> CompileArgs(const std::vector<const TAstNode*>& args, const TScriptSignature* sig);
  int Score(const TScriptSignature& sig, const std::vector<TScriptExprPtr>& args) const;
  TScriptExprPtr Typecast(const TScriptType* target, const std::vector<const TAstNode*>& args, TScriptPos pos);

  // --- built-in routines known to the compiler (ScriptCompilerMagic.cpp) ---
  static bool IsMagic(const std::string& name);
  TCallResult Magic(const std::string& name, const std::vector<const TAstNode*>& args, TScriptPos pos,
                    bool statement);
  TScriptExprPtr Variable(const TAstNode& ast, const char* what);  // an assignable argument

  // --- statements (ScriptCompilerStmt.cpp) ---
  TScriptStmtPtr Statement(const TAstNode& ast);
  TScriptStmtPtr StatementBody(const TAstNode& ast, int index);
  std::vector<TScriptStmtPtr> StatementList(const TAstNode& block);
  TScriptStmtPtr Assignment(const TAstNode& ast);
  TScriptStmtPtr CallStatement(const TAstNode& ast);
  TScriptStmtPtr ForStatement(const TAstNode& ast);
  TScriptStmtPtr CaseStatement(const TAstNode& ast);
  TScriptStmtPtr TryExcept(const TAstNode& ast);
  TScriptStmtPtr WithStatement(const TAstNode& ast);
  int HiddenSlot(const TScriptType* type);

  const TScriptLibrary& m_lib;
  TScriptProgram& m_prog;
  TScope m_globals;
  TRoutineState* m_state = nullptr;
  std::unordered_map<const TScriptType*, const TScriptType*> m_setOf;
  std::vector<std::pair<const TAstNode*, TScriptRoutine*>> m_bodies;
};
