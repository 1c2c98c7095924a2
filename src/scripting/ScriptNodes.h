// Makers of the executable tree. The compiler picks the node for each operation from the
// operands' types, so every node does one thing on values of a known kind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "scripting/ScriptLexer.h"
#include "scripting/ScriptRuntime.h"

enum TScriptStorage : uint8_t { ssGlobal, ssLocal, ssRef };
enum TScriptCompareKind : uint8_t { sckInt, sckFloat, sckStr, sckSet, sckObj, sckArray };

struct TScriptArg {
  TScriptExprPtr Expr;
  bool ByRef = false;
};
using TScriptArgs = std::vector<TScriptArg>;

// --- expressions (ScriptExprNodes.cpp) ---
TScriptExprPtr MakeLiteral(const TScriptType* type, TScriptValue value, TScriptPos pos);
TScriptExprPtr MakeVariable(TScriptStorage storage, int slot, const TScriptType* type, TScriptPos pos);
// Converts to the target type: integer to real, Char to string, integer to a narrower width,
// arrays to open arrays; the same representation passes through unchanged.
TScriptExprPtr MakeConvert(TScriptExprPtr e, const TScriptType* target);
// + - * / div mod shl shr and or xor on integers or reals (by the result type).
TScriptExprPtr MakeArith(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type);
TScriptExprPtr MakeConcat(TScriptExprPtr l, TScriptExprPtr r, const TScriptType* stringType);
TScriptExprPtr MakeSetOp(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type);
TScriptExprPtr MakeCompare(TScriptTok op, TScriptCompareKind kind, TScriptExprPtr l, TScriptExprPtr r,
                           const TScriptType* boolType);
// Boolean and / or (short-circuit) and xor.
TScriptExprPtr MakeLogic(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* boolType);
TScriptExprPtr MakeNot(TScriptExprPtr e);     // Boolean or bitwise by the operand's type
TScriptExprPtr MakeNegate(TScriptExprPtr e);  // integer or real
TScriptExprPtr MakeIn(TScriptExprPtr element, TScriptExprPtr set, const TScriptType* boolType);
TScriptExprPtr MakeIsClass(TScriptExprPtr obj, const TScriptClass* cls, const TScriptType* boolType);
// A checked class cast ("as" and hard casts): nil passes, anything else must inherit.
TScriptExprPtr MakeAsClass(TScriptExprPtr obj, const TScriptClass* cls, TScriptPos pos);
struct TScriptSetItem {
  TScriptExprPtr Low;
  TScriptExprPtr High;  // nullptr for a single element
};
TScriptExprPtr MakeSetCtor(std::vector<TScriptSetItem> items, const TScriptType* type, TScriptPos pos);
TScriptExprPtr MakeArrayCtor(std::vector<TScriptExprPtr> items, const TScriptType* type, TScriptPos pos);
TScriptExprPtr MakeField(TScriptExprPtr base, int index, const TScriptType* type, TScriptPos pos);
// Static arrays (items of an aggregate) and dynamic or open arrays, checked against the bounds.
TScriptExprPtr MakeArrayIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* type, TScriptPos pos);
TScriptExprPtr MakeStrIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* charType, TScriptPos pos);
TScriptExprPtr MakeLength(TScriptExprPtr e, const TScriptType* intType, TScriptPos pos);
TScriptExprPtr MakeAssigned(TScriptExprPtr e, const TScriptType* boolType, TScriptPos pos);
// Succ / Pred and Ord-preserving casts between ordinal types, wrapped to the target width.
TScriptExprPtr MakeOrdinalShift(TScriptExprPtr e, int delta, const TScriptType* type, TScriptPos pos);
TScriptExprPtr MakeArrayCopy(TScriptExprPtr array, TScriptExprPtr from, TScriptExprPtr count, TScriptPos pos);
// Evaluates a constant expression now.
TScriptValue EvalConstant(TScriptExpr& e, const TScriptLibrary& library);

// --- calls (ScriptCallNodes.cpp) ---
TScriptExprPtr MakeUserCall(TScriptRoutine* routine, TScriptArgs args, const TScriptType* type, TScriptPos pos);
TScriptExprPtr MakeNativeCall(const TScriptNative* fn, TScriptExprPtr self, TScriptArgs args,
                              const TScriptType* type, TScriptPos pos);
TScriptExprPtr MakePropGet(TScriptExprPtr obj, const TScriptProperty* prop, TScriptArgs index, TScriptPos pos);
TScriptStmtPtr MakePropSet(TScriptExprPtr obj, const TScriptProperty* prop, TScriptArgs index, TScriptExprPtr value,
                           TScriptPos pos);

// --- statements (ScriptStmtNodes.cpp) ---
TScriptStmtPtr MakeEmpty(TScriptPos pos);
TScriptStmtPtr MakeExprStmt(TScriptExprPtr e, TScriptPos pos);
TScriptStmtPtr MakeAssign(TScriptExprPtr target, TScriptExprPtr value, TScriptPos pos);
// s := s + x, appended in place.
TScriptStmtPtr MakeAppend(TScriptExprPtr target, TScriptExprPtr appended, TScriptPos pos);
TScriptStmtPtr MakeStrIndexSet(TScriptExprPtr target, TScriptExprPtr index, TScriptExprPtr value, TScriptPos pos);
TScriptStmtPtr MakeCompound(std::vector<TScriptStmtPtr> body, TScriptPos pos);
TScriptStmtPtr MakeIf(TScriptExprPtr cond, TScriptStmtPtr then, TScriptStmtPtr otherwise, TScriptPos pos);
TScriptStmtPtr MakeWhile(TScriptExprPtr cond, TScriptStmtPtr body, TScriptPos pos);
TScriptStmtPtr MakeRepeat(std::vector<TScriptStmtPtr> body, TScriptExprPtr cond, TScriptPos pos);
TScriptStmtPtr MakeFor(TScriptExprPtr var, TScriptExprPtr from, TScriptExprPtr to, bool down, TScriptStmtPtr body,
                       TScriptPos pos);
struct TScriptCaseArm {
  std::vector<std::pair<int64_t, int64_t>> Ranges;  // ordinal selectors
  std::vector<std::string> Texts;                   // string selectors
  TScriptStmtPtr Body;
};
TScriptStmtPtr MakeCase(TScriptExprPtr selector, bool byString, std::vector<TScriptCaseArm> arms,
                        TScriptStmtPtr otherwise, TScriptPos pos);
struct TScriptHandler {
  const TScriptClass* Class = nullptr;  // nullptr: every exception (a bare except part)
  int Slot = -1;                        // local slot of "on E: …", or -1
  bool Global = false;                  // the slot is a global one (main block)
  TScriptStmtPtr Body;
};
TScriptStmtPtr MakeTryExcept(TScriptStmtPtr body, std::vector<TScriptHandler> handlers, TScriptStmtPtr otherwise,
                             TScriptPos pos);
TScriptStmtPtr MakeTryFinally(TScriptStmtPtr body, TScriptStmtPtr final, TScriptPos pos);
TScriptStmtPtr MakeRaise(TScriptExprPtr object, TScriptPos pos);  // nullptr: raise the handled one again
// Each with-target's value (an object) or address (a record) goes into a hidden slot.
struct TScriptWithTarget {
  TScriptExprPtr Expr;
  TScriptStorage Storage = ssLocal;
  int Slot = 0;
  bool ByRef = false;
};
TScriptStmtPtr MakeWith(std::vector<TScriptWithTarget> targets, TScriptStmtPtr body, TScriptPos pos);
TScriptStmtPtr MakeFlow(TScriptFlow flow, TScriptPos pos);
TScriptStmtPtr MakeExit(int resultSlot, TScriptExprPtr value, TScriptPos pos);
TScriptStmtPtr MakeIncDec(TScriptExprPtr target, TScriptExprPtr delta, bool dec, TScriptPos pos);
TScriptStmtPtr MakeInclude(TScriptExprPtr target, TScriptExprPtr element, bool include, TScriptPos pos);
TScriptStmtPtr MakeSetLength(TScriptExprPtr target, TScriptExprPtr length, TScriptPos pos);
