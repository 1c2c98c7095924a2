// Built-in routines the compiler handles itself, because they take any type or a variable:
// Length, High, Low, SetLength, Inc, Dec, Ord, Chr, Succ, Pred, Include, Exclude, Assigned,
// Copy of arrays, Exit, Break and Continue.
#include <unordered_set>

#include "scripting/ScriptCompiler.h"

// The table is built once, and names must be lowercased before lookup.
bool TScriptCompiler::IsMagic(const std::string& name) {
  static const std::unordered_set<std::string> names = {
      "length", "high", "low", "setlength", "inc", "dec", "ord", "chr", "succ", "pred",
      "include", "exclude", "assigned", "copy", "exit", "break", "continue"};
  return names.count(name) != 0;
}

// A built-in that writes its argument needs a plain addressable value. Properties and
// string-element references fail because their Kind is not rkValue, and constant parameters fail
// through ReadOnly.
TScriptExprPtr TScriptCompiler::Variable(const TAstNode& ast, const char* what) {
  TRef ref = Resolve(ast);
  if (ref.Kind != rkValue || !ref.Expr->IsAddressable()) Fail(ast.Pos, std::string("Variable required for ") + what);
  if (ref.ReadOnly) Fail(ast.Pos, "Cannot change a constant parameter");
  return std::move(ref.Expr);
}

// Exit, Break, Continue, Inc, Dec, Include, Exclude and SetLength are allowed only as statements;
// the rest yield expressions. After Copy, every remaining name takes exactly one argument.
TScriptCompiler::TCallResult TScriptCompiler::Magic(const std::string& name, const std::vector<const TAstNode*>& args,
                                                    TScriptPos pos, bool statement) {
  TCallResult result;
  const size_t n = args.size();
  auto count = [&](size_t low, size_t high) {
    if (n < low) Fail(pos, "Not enough actual parameters for '" + name + "'");
    if (n > high) Fail(pos, "Too many actual parameters for '" + name + "'");
  };
  auto needStatement = [&] {
    if (!statement) Fail(pos, "'" + name + "' is a procedure and has no value");
  };

  if (name == "exit" || name == "break" || name == "continue") {
    needStatement();
    if (name == "exit") {
      count(0, 1);
      TScriptRoutine* r = m_state->Routine;
      // Exit with a value stores it, coerced, into the function's result slot; the main program
      // and procedures reject a value. A plain Exit passes slot -1 and no expression.
      if (n == 1) {
        if (m_state->Main || !r->Sig.Result) Fail(pos, "EXIT with a value is only allowed in a function");
        result.Stmt = MakeExit(r->ResultSlot, ExprOf(*args[0], r->Sig.Result), pos);
      } else {
        result.Stmt = MakeExit(-1, nullptr, pos);
      }
      return result;
    }
    count(0, 0);
    // Loops counts the enclosing loops, so zero means there is no loop for Break or Continue to
    // leave.
    if (m_state->Loops == 0) Fail(pos, "BREAK or CONTINUE outside of a loop");
    result.Stmt = MakeFlow(name == "break" ? sfBreak : sfContinue, pos);
    return result;
  }

  if (name == "inc" || name == "dec") {
    needStatement();
    count(1, 2);
    TScriptExprPtr target = Variable(*args[0], name.c_str());
    const TScriptType* t = target->Type;
    if (t->Kind != stkInteger && t->Kind != stkChar && t->Kind != stkEnum) Fail(args[0]->Pos, "Ordinal type required");
    // Without a second argument, the delta is null and the step is left to MakeIncDec.
    TScriptExprPtr delta = n == 2 ? ExprOf(*args[1], m_lib.Int64()) : nullptr;
    result.Stmt = MakeIncDec(std::move(target), std::move(delta), name == "dec", pos);
    return result;
  }

  if (name == "include" || name == "exclude") {
    needStatement();
    count(2, 2);
    TScriptExprPtr target = Variable(*args[0], name.c_str());
    if (target->Type->Kind != stkSet || !target->Type->Element) Fail(args[0]->Pos, "Set variable expected");
    TScriptExprPtr element = ExprOf(*args[1], target->Type->Element);
    result.Stmt = MakeInclude(std::move(target), std::move(element), name == "include", pos);
    return result;
  }

  if (name == "setlength") {
    needStatement();
    count(2, 2);
    TScriptExprPtr target = Variable(*args[0], name.c_str());
    if (target->Type->Kind != stkString && target->Type->Kind != stkDynArray)
      Fail(args[0]->Pos, "String or dynamic array variable expected");
    result.Stmt = MakeSetLength(std::move(target), ExprOf(*args[1], m_lib.Int64()), pos);
    return result;
  }

  // Copy on a string hands the original nodes to the library's "Copy" overloads, so the source is
  // compiled again there. Array copies are built here, and an open-array source yields a dynamic
  // array of the same element type.
  if (name == "copy") {
    count(1, 3);
    TScriptExprPtr source = Expr(*args[0]);
    if (source->Type->IsStringLike()) {
      TRef natives;
      natives.Kind = rkNatives;
      natives.Name = "Copy";
      natives.Pos = pos;
      natives.Natives = m_lib.FindRoutines("Copy");
      if (!natives.Natives) Fail(pos, "Unknown identifier 'Copy'");
      return Call(std::move(natives), args, pos, statement);
    }
    if (source->Type->Kind != stkDynArray && source->Type->Kind != stkOpenArray) Fail(args[0]->Pos, "String or array expected");
    TScriptExprPtr from = n > 1 ? ExprOf(*args[1], m_lib.Int64()) : nullptr;
    TScriptExprPtr length = n > 2 ? ExprOf(*args[2], m_lib.Int64()) : nullptr;
    const TScriptType* type = source->Type->Kind == stkDynArray ? source->Type : DynArrayOf(source->Type->Element);
    result.Expr = MakeConvert(MakeArrayCopy(std::move(source), std::move(from), std::move(length), pos), type);
    return result;
  }

  count(1, 1);
  // A type or a value is accepted. An ordinal gives its own bounds, and a static array gives its
  // index bounds. Dynamic and open arrays and strings need a value: Low is 0 for arrays and 1 for
  // strings. High is the length minus 1 for arrays and the length itself for strings, so 4
  // elements give 3 and 4 characters give 4.
  if (name == "high" || name == "low") {
    const bool high = name == "high";
    TRef arg = Resolve(*args[0]);
    const TScriptType* t = arg.Kind == rkType ? arg.Type : nullptr;
    TScriptExprPtr value;
    if (!t) {
      value = ToValue(std::move(arg));
      t = value->Type;
    }
    if (t->IsOrdinal()) {
      result.Expr = MakeLiteral(t, high ? t->High : t->Low, pos);
    } else if (t->Kind == stkArray) {
      result.Expr = MakeLiteral(t->Index, high ? t->High : t->Low, pos);
    } else if (value && (t->Kind == stkDynArray || t->Kind == stkOpenArray || t->Kind == stkString)) {
      const bool text = t->Kind == stkString;
      if (!high) result.Expr = MakeLiteral(m_lib.Integer(), int64_t{text ? 1 : 0}, pos);
      else if (text) result.Expr = MakeLength(std::move(value), m_lib.Integer(), pos);
      else
        result.Expr = MakeArith(tkMinus, MakeLength(std::move(value), m_lib.Integer(), pos),
                                MakeLiteral(m_lib.Integer(), int64_t{1}, pos), m_lib.Integer());
    } else {
      Fail(args[0]->Pos, "Ordinal type or array expected");
    }
    return result;
  }

  TScriptExprPtr e = Expr(*args[0]);
  const TScriptType* t = e->Type;
  // A static array's length is the constant High - Low + 1, so array[2..5] gives 4. A Char's
  // length is 1.
  if (name == "length") {
    if (t->Kind == stkString || t->Kind == stkDynArray || t->Kind == stkOpenArray)
      result.Expr = Fold(MakeLength(std::move(e), m_lib.Integer(), pos));
    else if (t->Kind == stkArray) result.Expr = MakeLiteral(m_lib.Integer(), t->High - t->Low + 1, pos);
    else if (t->Kind == stkChar) result.Expr = MakeLiteral(m_lib.Integer(), int64_t{1}, pos);
    else Fail(args[0]->Pos, "String or array expected");
  } else if (name == "assigned") {
    if (t->Kind != stkClass && t->Kind != stkDynArray && t->Kind != stkNil) Fail(args[0]->Pos, "Object or array expected");
    result.Expr = MakeAssigned(std::move(e), m_lib.Boolean(), pos);
  } else {
    if (!t->IsOrdinal()) Fail(args[0]->Pos, "Ordinal type required");
    // Ord returns Int64 only for an Int64 source and Integer otherwise. Chr needs an integer, and
    // Succ and Pred shift by +1 or -1 while keeping the type.
    if (name == "ord") {
      const TScriptType* type = t->Kind == stkInteger && t->IntKind == sikInt64 ? m_lib.Int64() : m_lib.Integer();
      result.Expr = Fold(MakeOrdinalShift(std::move(e), 0, type, pos));
    } else if (name == "chr") {
      if (t->Kind != stkInteger) Fail(args[0]->Pos, "Integer expected");
      result.Expr = Fold(MakeOrdinalShift(std::move(e), 0, m_lib.Char(), pos));
    } else {  // succ, pred
      result.Expr = Fold(MakeOrdinalShift(std::move(e), name == "succ" ? 1 : -1, t, pos));
    }
  }
  return result;
}
