// The compiler's expression part: literals, operators and constructors.
#include "scripting/ScriptCompiler.h"

// The hint affects only "[...]" constructors and array constants; other node kinds ignore it. A
// call used here must return a value.
TScriptExprPtr TScriptCompiler::Expr(const TAstNode& ast, const TScriptType* hint) {
  switch (ast.Kind) {
    case akIntLit:
    case akFloatLit:
    case akStrLit:
    case akNil: return Literal(ast);
    case akUnary: return Unary(ast);
    case akBinary: return Binary(ast);
    case akSetCtor:
      // "[...]" becomes an array constructor when the hint is an open, dynamic or constant array
      // type. Otherwise it becomes a set constructor.
      if (hint && (hint->Kind == stkOpenArray || hint->Kind == stkDynArray || hint->Kind == stkConstArray))
        return ArrayConstructor(ast, hint);
      return SetConstructor(ast, hint);
    case akCall: {
      std::vector<const TAstNode*> args;
      for (size_t i = 1; i < ast.Kids.size(); ++i) args.push_back(ast.Kids[i].get());
      TCallResult result = Call(Resolve(*ast.Kids[0]), args, ast.Pos, false);
      if (!result.Expr) Fail(ast.Pos, "The procedure has no value: a function is expected here");
      return std::move(result.Expr);
    }
    case akIdent:
    case akMember:
    case akIndex: return ToValue(Resolve(ast));
    // The element count must equal High - Low + 1 of the static array hint, so array[1..3] needs
    // exactly 3 elements. Each element must be constant, and all of them are evaluated now into a
    // single aggregate literal.
    case akArrayConst: {
      if (!hint || hint->Kind != stkArray) Fail(ast.Pos, "An array constant needs a static array type");
      const int64_t count = hint->High - hint->Low + 1;
      if (static_cast<int64_t>(ast.Kids.size()) != count)
        Fail(ast.Pos, "Number of elements (" + std::to_string(ast.Kids.size()) + ") differs from declaration (" +
                          std::to_string(count) + ")");
      TScriptArray items;
      for (const auto& kid : ast.Kids) {
        TScriptExprPtr e = ExprOf(*kid, hint->Element);
        if (!e->IsConst()) Fail(kid->Pos, "Constant expression expected");
        items.push_back(EvalConstant(*e, m_lib));
      }
      return MakeLiteral(hint, TScriptAggregate(std::move(items)), ast.Pos);
    }
    default: Fail(ast.Pos, "Expression expected");
  }
}

// Where a definite type is required, the expression is compiled with that type as a hint and then
// coerced to it.
TScriptExprPtr TScriptCompiler::ExprOf(const TAstNode& ast, const TScriptType* type) {
  return Coerce(Expr(ast, type), type);
}

TScriptExprPtr TScriptCompiler::Condition(const TAstNode& ast) {
  TScriptExprPtr e = Expr(ast);
  if (e->Type->Kind != stkBoolean) Fail(ast.Pos, "Type of expression must be BOOLEAN");
  return e;
}

TScriptExprPtr TScriptCompiler::Literal(const TAstNode& ast) {
  switch (ast.Kind) {
    case akIntLit:
      // An integer literal's type comes from its range: 2147483647 is Integer, while 2147483648
      // becomes Int64.
      return MakeLiteral(ast.Int >= INT32_MIN && ast.Int <= INT32_MAX ? m_lib.Integer() : m_lib.Int64(), ast.Int,
                         ast.Pos);
    case akFloatLit: return MakeLiteral(m_lib.Float(), ast.Float, ast.Pos);
    case akStrLit:
      // A one-character string literal is typed Char, with its byte read as unsigned so bytes
      // above 127 stay positive. Any other length is a String.
      if (ast.Text.size() == 1)
        return MakeLiteral(m_lib.Char(), int64_t{static_cast<uint8_t>(ast.Text[0])}, ast.Pos);
      return MakeLiteral(m_lib.String(), ast.Text, ast.Pos);
    // Only akNil reaches here, so the default branch builds the nil literal.
    default: return MakeLiteral(m_lib.Nil(), TScriptObjectPtr(), ast.Pos);
  }
}

// Negation compiles an Int64 or Cardinal operand in Int64 and any other integer in Integer, so a
// Cardinal is negated as a signed 64-bit value. Every operator other than minus and plus goes to
// MakeNot, which takes a Boolean or an integer.
TScriptExprPtr TScriptCompiler::Unary(const TAstNode& ast) {
  TScriptExprPtr e = Expr(*ast.Kids[0]);
  const TScriptType* t = e->Type;
  switch (ast.Op) {
    case tkMinus:
      if (t->Kind == stkFloat) return Fold(MakeNegate(std::move(e)));
      if (t->Kind == stkInteger) {
        const TScriptType* wide = t->IntKind == sikInt64 || t->IntKind == sikCardinal ? m_lib.Int64() : m_lib.Integer();
        return Fold(MakeNegate(MakeConvert(std::move(e), wide)));
      }
      break;
    case tkPlus:
      // Unary plus returns the operand unchanged, with no conversion.
      if (t->IsNumeric()) return e;
      break;
    default:
      if (t->Kind == stkBoolean || t->Kind == stkInteger) return Fold(MakeNot(std::move(e)));
      break;
  }
  Fail(ast.Pos, "Operator not applicable to this operand type");
}

TScriptExprPtr TScriptCompiler::Binary(const TAstNode& ast) {
  const TScriptTok op = ast.Op;
  TScriptExprPtr l = Expr(*ast.Kids[0]);
  // The right side of "is" and "as" must resolve as a class type reference, not be compiled as an
  // expression.
  if (op == kwIs || op == kwAs) {
    TRef type = Resolve(*ast.Kids[1]);
    if (type.Kind != rkType || type.Type->Kind != stkClass) Fail(ast.Kids[1]->Pos, "Class type expected");
    if (l->Type->Kind != stkClass && l->Type->Kind != stkNil) Fail(ast.Pos, "Object expected");
    if (op == kwIs) return MakeIsClass(std::move(l), type.Type->Class, m_lib.Boolean());
    return MakeAsClass(std::move(l), type.Type->Class, ast.Pos);
  }
  if (op == kwIn) {
    if (!l->Type->IsOrdinal()) Fail(ast.Kids[0]->Pos, "Ordinal type required");
    // Only an ordinal whose range lies within 0..255 hints the right side with its set type. For a
    // wider type such as Integer, "x in [1, 2]" builds its set from the elements alone.
    const TScriptType* setType = l->Type->Low >= 0 && l->Type->High <= 255 ? SetOf(l->Type, ast.Pos) : nullptr;
    TScriptExprPtr r = Expr(*ast.Kids[1], setType);
    if (r->Type->Kind != stkSet) Fail(ast.Kids[1]->Pos, "Set expected");
    // A set without an element type on the right skips the compatibility check.
    if (r->Type->Element && !OrdinalCompatible(l->Type, r->Type->Element))
      Fail(ast.Pos, "Incompatible types: '" + l->Type->DisplayName() + "' and '" + r->Type->DisplayName() + "'");
    return Fold(MakeIn(std::move(l), std::move(r), m_lib.Boolean()));
  }
  // The left side's type helps the right side: sets ("Opts + [afoMatchCase]") and nil.
  const TScriptType* hint = l->Type->Kind == stkSet ? l->Type : nullptr;
  TScriptExprPtr r = Expr(*ast.Kids[1], hint);
  if (l->Type->Kind == stkSet && !l->Type->Element && r->Type->Kind == stkSet && r->Type->Element &&
      ast.Kids[0]->Kind == akSetCtor)
    l = Expr(*ast.Kids[0], r->Type);  // "[] + Opts": the empty set takes the right side's type
  // The six comparison operators go to Relation; every other operator, including and, or, div and
  // shl, goes to Arithmetic.
  switch (op) {
    case tkEq:
    case tkNe:
    case tkLt:
    case tkGt:
    case tkLe:
    case tkGe: return Relation(op, std::move(l), std::move(r), ast.Pos);
    default: return Arithmetic(op, std::move(l), std::move(r), ast.Pos);
  }
}

// The rules are tried in this order: concatenation of two string-like operands, set union,
// difference and intersection, logic, "/", then "+ - *", and last div, mod, shl and shr. "/"
// always yields Float. intResult is Int64 when either side is Int64 or Cardinal and Integer
// otherwise, so Integer * Cardinal is computed in Int64.
TScriptExprPtr TScriptCompiler::Arithmetic(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, TScriptPos pos) {
  const TScriptType* lt = l->Type;
  const TScriptType* rt = r->Type;
  auto intResult = [&] {
    auto wide = [](const TScriptType* t) { return t->IntKind == sikInt64 || t->IntKind == sikCardinal; };
    return wide(lt) || wide(rt) ? m_lib.Int64() : m_lib.Integer();
  };
  if (op == tkPlus && lt->IsStringLike() && rt->IsStringLike())
    return Fold(MakeConcat(std::move(l), std::move(r), m_lib.String()));
  if (lt->Kind == stkSet && rt->Kind == stkSet && (op == tkPlus || op == tkMinus || op == tkStar)) {
    if (!SameType(lt, rt)) Fail(pos, "Incompatible types: '" + lt->DisplayName() + "' and '" + rt->DisplayName() + "'");
    // The result takes the type of the side that has an element type, so "[] + Opts" keeps Opts's
    // set type.
    const TScriptType* type = lt->Element ? lt : rt;
    return Fold(MakeSetOp(op, std::move(l), std::move(r), type));
  }
  if (op == kwAnd || op == kwOr || op == kwXor) {
    if (lt->Kind == stkBoolean && rt->Kind == stkBoolean) return Fold(MakeLogic(op, std::move(l), std::move(r), m_lib.Boolean()));
    // Integer and, or and xor convert both sides to the intResult width first.
    if (lt->Kind == stkInteger && rt->Kind == stkInteger) {
      const TScriptType* type = intResult();
      return Fold(MakeArith(op, MakeConvert(std::move(l), type), MakeConvert(std::move(r), type), type));
    }
  } else if (op == tkSlash) {
    if (lt->IsNumeric() && rt->IsNumeric())
      return Fold(MakeArith(op, MakeConvert(std::move(l), m_lib.Float()), MakeConvert(std::move(r), m_lib.Float()),
                            m_lib.Float()));
  } else if (op == tkPlus || op == tkMinus || op == tkStar) {
    if (lt->IsNumeric() && rt->IsNumeric()) {
      const TScriptType* type = lt->Kind == stkFloat || rt->Kind == stkFloat ? m_lib.Float() : intResult();
      return Fold(MakeArith(op, MakeConvert(std::move(l), type), MakeConvert(std::move(r), type), type));
    }
  } else if (lt->Kind == stkInteger && rt->Kind == stkInteger) {  // div mod shl shr
    const TScriptType* type = intResult();
    return Fold(MakeArith(op, MakeConvert(std::move(l), type), MakeConvert(std::move(r), type), type));
  }
  Fail(pos, "Operator " + ScriptTokenText(op) + " not applicable to '" + lt->DisplayName() + "' and '" +
                rt->DisplayName() + "'");
}

// The checks run in order. Char pairs compare as integers and string-like pairs as Strings.
// Numerics compare as Float when either is Float, otherwise as integers, followed by
// ordinal-compatible pairs. Same-typed sets allow only =, <>, <= and >=. Objects with nil and
// dynamic arrays with nil allow only = and <>.
TScriptExprPtr TScriptCompiler::Relation(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, TScriptPos pos) {
  const TScriptType* lt = l->Type;
  const TScriptType* rt = r->Type;
  const bool equality = op == tkEq || op == tkNe;
  // Both sides are converted only when make gets a common type; a null type leaves them as they
  // are.
  auto make = [&](TScriptCompareKind kind, const TScriptType* type) {
    if (type) {
      l = MakeConvert(std::move(l), type);
      r = MakeConvert(std::move(r), type);
    }
    return Fold(MakeCompare(op, kind, std::move(l), std::move(r), m_lib.Boolean()));
  };
  if (lt->Kind == stkChar && rt->Kind == stkChar) return make(sckInt, nullptr);
  if (lt->IsStringLike() && rt->IsStringLike()) return make(sckStr, m_lib.String());
  if (lt->IsNumeric() && rt->IsNumeric()) {
    if (lt->Kind == stkFloat || rt->Kind == stkFloat) return make(sckFloat, m_lib.Float());
    return make(sckInt, nullptr);
  }
  if (OrdinalCompatible(lt, rt)) return make(sckInt, nullptr);
  if (lt->Kind == stkSet && rt->Kind == stkSet && SameType(lt, rt) && (equality || op == tkLe || op == tkGe))
    return make(sckSet, nullptr);
  auto isObject = [](const TScriptType* t) { return t->Kind == stkClass || t->Kind == stkNil; };
  if (equality && isObject(lt) && isObject(rt)) return make(sckObj, nullptr);
  auto isArray = [](const TScriptType* t) { return t->Kind == stkDynArray || t->Kind == stkNil; };
  if (equality && isArray(lt) && isArray(rt)) return make(sckArray, nullptr);
  Fail(pos, "Incompatible types: '" + lt->DisplayName() + "' and '" + rt->DisplayName() + "'");
}

// A set hint fixes the element type; otherwise the first element decides it. Integer elements take
// Byte and other ordinals their own type, and later elements must be compatible, so "[1, 5..7]"
// with no hint is a set of Byte. A range fills both Low and High, and a single value only Low.
TScriptExprPtr TScriptCompiler::SetConstructor(const TAstNode& ast, const TScriptType* hint) {
  const TScriptType* element = hint && hint->Kind == stkSet ? hint->Element : nullptr;
  std::vector<TScriptSetItem> items;
  for (const auto& kid : ast.Kids) {
    TScriptSetItem item;
    const TAstNode& low = kid->Kind == akRange ? *kid->Kids[0] : *kid;
    item.Low = Expr(low);
    if (kid->Kind == akRange) item.High = Expr(*kid->Kids[1]);
    for (TScriptExpr* e : {item.Low.get(), item.High.get()}) {
      if (!e) continue;
      if (!e->Type->IsOrdinal()) Fail(e->Pos, "Ordinal type required");
      if (!element) element = e->Type->Kind == stkInteger ? m_lib.Byte() : e->Type;
      if (!OrdinalCompatible(element, e->Type))
        Fail(e->Pos, "Incompatible types: '" + element->DisplayName() + "' and '" + e->Type->DisplayName() + "'");
    }
    items.push_back(std::move(item));
  }
  // A hint without an element type is not reused. With no elements and no typed hint, element
  // stays null, and SetOf builds the element-less set that Binary later retypes from the other
  // operand.
  const TScriptType* type = hint && hint->Kind == stkSet && hint->Element ? hint : SetOf(element, ast.Pos);
  return Fold(MakeSetCtor(std::move(items), type, ast.Pos));
}

// For a constant array type, items keep their own types, except that Char widens to String.
// Otherwise each item is coerced to the element type.
TScriptExprPtr TScriptCompiler::ArrayConstructor(const TAstNode& ast, const TScriptType* type) {
  std::vector<TScriptExprPtr> items;
  for (const auto& kid : ast.Kids) {
    if (kid->Kind == akRange) Fail(kid->Pos, "Ranges are not allowed in an array constructor");
    if (type->Kind == stkConstArray) {
      TScriptExprPtr e = Expr(*kid);
      if (e->Type->Kind == stkChar) e = MakeConvert(std::move(e), m_lib.String());
      items.push_back(std::move(e));
    } else {
      items.push_back(ExprOf(*kid, type->Element));
    }
  }
  return MakeArrayCtor(std::move(items), type, ast.Pos);
}

// The check is conservative. It is true if any identifier in the tree names a user routine or the
// routine being compiled, or if any with-statement is open, since a bare name could then be a
// target's method. Native and magic calls do not count, and null children are skipped.
bool TScriptCompiler::ContainsUserCall(const TAstNode& ast) const {
  if (ast.Kind == akIdent) {
    const TSymbol* s = Lookup(ast.Text);
    if (s && s->Kind == skRoutine) return true;
    if (m_state && !m_state->Main && SameName(ast.Text, m_state->Routine->Name)) return true;
    if (m_state && !m_state->Withs.empty()) return true;  // a with-target's method may be anything
  }
  for (const auto& kid : ast.Kids)
    if (kid && ContainsUserCall(*kid)) return true;
  return false;
}
