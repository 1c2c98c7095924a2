// The compiler's statement part.
#include "scripting/ScriptCompiler.h"

// Takes the next index from the shared counter before compiling the body, so a statement always
// gets a smaller index than every statement nested in it. For example, an if compiled when
// NextIndex is 7 gets 7, and its then-branch gets 8.
TScriptStmtPtr TScriptCompiler::Statement(const TAstNode& ast) {
  const int index = m_state->NextIndex++;
  TScriptStmtPtr s = StatementBody(ast, index);
  s->Index = index;
  return s;
}

// Empty nodes are skipped and use no index. For example, a block of ';', ';', 'x := 1' yields a
// list of one statement, kept in source order.
std::vector<TScriptStmtPtr> TScriptCompiler::StatementList(const TAstNode& block) {
  std::vector<TScriptStmtPtr> list;
  for (const auto& kid : block.Kids)
    if (kid->Kind != akEmpty) list.push_back(Statement(*kid));
  return list;
}

int TScriptCompiler::HiddenSlot(const TScriptType* type) { return NewSlot(type, false); }

TScriptStmtPtr TScriptCompiler::StatementBody(const TAstNode& ast, int index) {
  (void)index;
  // Loop kinds raise m_state->Loops only around their bodies. Their conditions are compiled with
  // the enclosing count.
  switch (ast.Kind) {
    case akEmpty: return MakeEmpty(ast.Pos);
    case akCompound: return MakeCompound(StatementList(ast), ast.Pos);
    case akAssign: return Assignment(ast);
    case akExprStmt: return CallStatement(ast);
    case akIf: {
      TScriptExprPtr cond = Condition(*ast.Kids[0]);
      TScriptStmtPtr then = Statement(*ast.Kids[1]);
      // A third kid exists only when an else branch was written. Without one, MakeIf gets a null
      // else statement.
      TScriptStmtPtr otherwise = ast.Kids.size() > 2 ? Statement(*ast.Kids[2]) : nullptr;
      return MakeIf(std::move(cond), std::move(then), std::move(otherwise), ast.Pos);
    }
    case akWhile: {
      TScriptExprPtr cond = Condition(*ast.Kids[0]);
      ++m_state->Loops;
      TScriptStmtPtr body = Statement(*ast.Kids[1]);
      --m_state->Loops;
      return MakeWhile(std::move(cond), std::move(body), ast.Pos);
    }
    case akRepeat: {
      ++m_state->Loops;
      std::vector<TScriptStmtPtr> body = StatementList(*ast.Kids[0]);
      --m_state->Loops;
      // The until condition is compiled after the decrement, so it counts as outside the loop even
      // though it follows the body in source.
      return MakeRepeat(std::move(body), Condition(*ast.Kids[1]), ast.Pos);
    }
    case akFor: return ForStatement(ast);
    case akCase: return CaseStatement(ast);
    case akTryExcept: return TryExcept(ast);
    case akTryFinally: {
      TScriptStmtPtr body = MakeCompound(StatementList(*ast.Kids[0]), ast.Pos);
      // Both parts are wrapped as compounds. The finally part takes its own node's position, not
      // the try's.
      TScriptStmtPtr final = MakeCompound(StatementList(*ast.Kids[1]), ast.Kids[1]->Pos);
      return MakeTryFinally(std::move(body), std::move(final), ast.Pos);
    }
    case akRaise: {
      TScriptExprPtr object;
      // A bare raise passes a null object to MakeRaise. A given object must be of class type.
      if (!ast.Kids.empty()) {
        object = Expr(*ast.Kids[0]);
        if (object->Type->Kind != stkClass) Fail(ast.Kids[0]->Pos, "Exception object expected");
      }
      return MakeRaise(std::move(object), ast.Pos);
    }
    case akWith: return WithStatement(ast);
    default: Fail(ast.Pos, "Statement expected");
  }
}

TScriptStmtPtr TScriptCompiler::Assignment(const TAstNode& ast) {
  const TAstNode& targetAst = *ast.Kids[0];
  const TAstNode& valueAst = *ast.Kids[1];
  TScriptRoutine* routine = m_state->Routine;
  // Inside a function its own name, written alone on the left, is the result.
  if (targetAst.Kind == akIdent && !m_state->Main && routine->Sig.Result && SameName(targetAst.Text, routine->Name) &&
      m_state->Locals.count(LowerName(targetAst.Text)) == 0) {
    // Only inside a routine with a result type, outside the main program, and when no local of
    // that name shadows it. For example, in function Sum, 'Sum := 3' writes ResultSlot, while a
    // local named sum would be assigned instead.
    TScriptExprPtr target = MakeVariable(ssLocal, routine->ResultSlot, routine->Sig.Result, targetAst.Pos);
    return MakeAssign(std::move(target), ExprOf(valueAst, routine->Sig.Result), ast.Pos);
  }
  TRef ref = Resolve(targetAst);
  // A property target needs a setter. An indexed property needs its index on the left, so
  // 'Items[i] := x' passes and 'Items := x' fails. The value is converted to the property type.
  if (ref.Kind == rkProperty) {
    const TScriptProperty* prop = ref.Property;
    if (!prop->Set) Fail(targetAst.Pos, "Cannot assign to the read-only property '" + prop->Name + "'");
    if (!prop->Index.empty() && !ref.PropertyIndexed) Fail(targetAst.Pos, "Index expected for '" + prop->Name + "'");
    TScriptExprPtr value = ExprOf(valueAst, prop->Type);
    return MakePropSet(std::move(ref.Expr), prop, std::move(ref.PropertyIndex), std::move(value), ast.Pos);
  }
  // For s[i] := c the string itself must be addressable and not a constant parameter. The value is
  // converted to Char.
  if (ref.Kind == rkStrElem) {
    if (!ref.Expr->IsAddressable()) Fail(targetAst.Pos, "Left side cannot be assigned to");
    if (ref.ReadOnly) Fail(targetAst.Pos, "Cannot change a constant parameter");
    TScriptExprPtr value = ExprOf(valueAst, m_lib.Char());
    return MakeStrIndexSet(std::move(ref.Expr), std::move(ref.Index), std::move(value), ast.Pos);
  }
  // Any other target must be a plain addressable value.
  if (ref.Kind != rkValue || !ref.Expr->IsAddressable()) Fail(targetAst.Pos, "Left side cannot be assigned to");
  if (ref.ReadOnly) Fail(targetAst.Pos, "Cannot change a constant parameter");
  TScriptExprPtr target = std::move(ref.Expr);
  const TScriptType* type = target->Type;

  // s := s + a + b … appends in place, unless the right side may run script code that
  // reads or changes s meanwhile.
  if (type->Kind == stkString && targetAst.Kind == akIdent && valueAst.Kind == akBinary && valueAst.Op == tkPlus &&
      !ContainsUserCall(valueAst)) {
    // Walks down the left spine of '+' nodes collecting right operands. For ((s + a) + b) it
    // collects [b, a] and stops at s. A right-nested s + (a + b) gives the single operand (a + b).
    std::vector<const TAstNode*> operands;
    const TAstNode* node = &valueAst;
    while (node->Kind == akBinary && node->Op == tkPlus) {
      operands.push_back(node->Kids[1].get());
      node = node->Kids[0].get();
    }
    // If the leftmost operand is not the target, as in s := a + s, the append is skipped and an
    // ordinary assignment is built.
    if (node->Kind == akIdent && SameName(node->Text, targetAst.Text)) {
      TScriptExprPtr appended;
      bool strings = true;
      // Iterating in reverse restores source order: a, then b. The first part is converted to
      // String and later ones are concatenated to it. One non-string part, such as an Integer,
      // abandons the append. The whole right side is then compiled again by ExprOf below.
      for (auto it = operands.rbegin(); it != operands.rend() && strings; ++it) {
        TScriptExprPtr part = Expr(**it);
        strings = part->Type->IsStringLike();
        if (!strings) break;
        appended = appended ? MakeConcat(std::move(appended), std::move(part), m_lib.String())
                            : MakeConvert(std::move(part), m_lib.String());
      }
      // When the appended parts are constant, Fold turns them into one literal before the append.
      if (strings) return MakeAppend(std::move(target), Fold(std::move(appended)), ast.Pos);
    }
  }
  return MakeAssign(std::move(target), ExprOf(valueAst, type), ast.Pos);
}

// Call syntax takes its arguments from Kids[1] onward. A bare name must resolve to something
// callable, so a lone variable 'x;' fails. Call may hand back a ready statement; otherwise its
// expression is wrapped as a statement.
TScriptStmtPtr TScriptCompiler::CallStatement(const TAstNode& ast) {
  const TAstNode& e = *ast.Kids[0];
  TCallResult r;
  if (e.Kind == akCall) {
    std::vector<const TAstNode*> args;
    for (size_t i = 1; i < e.Kids.size(); ++i) args.push_back(e.Kids[i].get());
    r = Call(Resolve(*e.Kids[0]), args, e.Pos, true);
  } else {
    TRef callee = Resolve(e);
    if (callee.Kind != rkRoutine && callee.Kind != rkNatives && callee.Kind != rkMagic && callee.Kind != rkMethod)
      Fail(e.Pos, "Statement expected, but an expression was found");
    r = Call(std::move(callee), {}, e.Pos, true);
  }
  if (r.Stmt) return std::move(r.Stmt);
  return MakeExprStmt(std::move(r.Expr), ast.Pos);
}

TScriptStmtPtr TScriptCompiler::ForStatement(const TAstNode& ast) {
  TRef ref = Resolve(*ast.Kids[0]);
  // The control variable must be an addressable ordinal that is not a constant parameter.
  if (ref.Kind != rkValue || !ref.Expr->IsAddressable() || !ref.Expr->Type->IsOrdinal())
    Fail(ast.Kids[0]->Pos, "For loop control variable must be an ordinal variable");
  if (ref.ReadOnly) Fail(ast.Kids[0]->Pos, "Cannot change a constant parameter");
  const TScriptType* type = ref.Expr->Type;
  // Both bounds are converted to the variable's type and compiled before the loop count is raised.
  // A negative ast.Int is passed to MakeFor as its flag.
  TScriptExprPtr from = ExprOf(*ast.Kids[1], type);
  TScriptExprPtr to = ExprOf(*ast.Kids[2], type);
  ++m_state->Loops;
  TScriptStmtPtr body = Statement(*ast.Kids[3]);
  --m_state->Loops;
  return MakeFor(std::move(ref.Expr), std::move(from), std::move(to), ast.Int < 0, std::move(body), ast.Pos);
}

TScriptStmtPtr TScriptCompiler::CaseStatement(const TAstNode& ast) {
  TScriptExprPtr selector = Expr(*ast.Kids[0]);
  const TScriptType* type = selector->Type;
  const bool byString = type->Kind == stkString;
  // Strings are allowed besides ordinals. They match by text, and ranges are refused for them.
  if (!byString && !type->IsOrdinal()) Fail(ast.Kids[0]->Pos, "Ordinal or string expression expected");
  std::vector<TScriptCaseArm> arms;
  TScriptStmtPtr otherwise;
  for (size_t i = 1; i < ast.Kids.size(); ++i) {
    const TAstNode& arm = *ast.Kids[i];
    if (arm.Kind == akElse) {
      // The else arm becomes a compound. Its statements go into otherwise, not into the arms.
      otherwise = MakeCompound(StatementList(*arm.Kids[0]), arm.Pos);
      continue;
    }
    TScriptCaseArm out;
    // An arm's last kid is its body and every earlier kid is a label. A single ordinal label is
    // stored as an equal pair, so '7:' gives (7,7) and '3..5:' gives (3,5). Each bound must be
    // ordinal-compatible with the selector.
    for (size_t k = 0; k + 1 < arm.Kids.size(); ++k) {
      const TAstNode& label = *arm.Kids[k];
      if (byString) {
        if (label.Kind == akRange) Fail(label.Pos, "Ranges are not allowed for string selectors");
        out.Texts.push_back(ConstantValue(label, m_lib.String()).Str());
        continue;
      }
      const bool range = label.Kind == akRange;
      const TScriptType* lowType = nullptr;
      const TScriptType* highType = nullptr;
      const int64_t low = ConstantOrdinal(range ? *label.Kids[0] : label, &lowType);
      const int64_t high = range ? ConstantOrdinal(*label.Kids[1], &highType) : low;
      if (!OrdinalCompatible(type, lowType) || (range && !OrdinalCompatible(type, highType)))
        Fail(label.Pos, "Incompatible types: '" + type->DisplayName() + "' and '" + lowType->DisplayName() + "'");
      out.Ranges.emplace_back(low, high);
    }
    out.Body = Statement(*arm.Kids.back());
    arms.push_back(std::move(out));
  }
  return MakeCase(std::move(selector), byString, std::move(arms), std::move(otherwise), ast.Pos);
}

TScriptStmtPtr TScriptCompiler::TryExcept(const TAstNode& ast) {
  TScriptStmtPtr body = MakeCompound(StatementList(*ast.Kids[0]), ast.Pos);
  std::vector<TScriptHandler> handlers;
  TScriptStmtPtr otherwise;
  for (size_t i = 1; i < ast.Kids.size(); ++i) {
    const TAstNode& part = *ast.Kids[i];
    // A bare compound is a handler with no class. An else node sets otherwise. Any other node is
    // an 'on' handler: Kids[0] is the class, Kids[1] the body, and Text the optional variable
    // name.
    if (part.Kind == akCompound) {
      TScriptHandler any;
      any.Body = MakeCompound(StatementList(part), part.Pos);
      handlers.push_back(std::move(any));
    } else if (part.Kind == akElse) {
      otherwise = MakeCompound(StatementList(*part.Kids[0]), part.Pos);
    } else {
      TRef type = Resolve(*part.Kids[0]);
      if (type.Kind != rkType || type.Type->Kind != stkClass) Fail(part.Kids[0]->Pos, "Exception class expected");
      TScriptHandler h;
      h.Class = type.Type->Class;
      if (!part.Text.empty()) {
        // A named handler variable gets a hidden slot and its own scope block, which is pushed
        // only for the handler body and popped after it.
        h.Slot = HiddenSlot(type.Type);
        TSymbol s;
        s.Kind = skVar;
        s.Type = type.Type;
        s.Storage = ssLocal;
        s.Slot = h.Slot;
        m_state->Blocks.emplace_back();
        m_state->Blocks.back()[LowerName(part.Text)] = std::move(s);
      }
      h.Body = Statement(*part.Kids[1]);
      if (!part.Text.empty()) m_state->Blocks.pop_back();
      handlers.push_back(std::move(h));
    }
  }
  return MakeTryExcept(std::move(body), std::move(handlers), std::move(otherwise), ast.Pos);
}

TScriptStmtPtr TScriptCompiler::WithStatement(const TAstNode& ast) {
  std::vector<TScriptWithTarget> targets;
  const size_t before = m_state->Withs.size();
  // Every kid but the last is a target, and the last is the body. An addressable record is reached
  // by reference through an untyped slot. Anything else is copied into a hidden slot of its type.
  for (size_t i = 0; i + 1 < ast.Kids.size(); ++i) {
    TScriptExprPtr e = Expr(*ast.Kids[i]);
    const TScriptType* type = e->Type;
    if (type->Kind != stkClass && type->Kind != stkRecord) Fail(ast.Kids[i]->Pos, "Record or object expected");
    TScriptWithTarget t;
    t.ByRef = type->Kind == stkRecord && e->IsAddressable();
    t.Slot = HiddenSlot(t.ByRef ? nullptr : type);
    t.Expr = std::move(e);
    m_state->Withs.push_back({type, t.ByRef ? ssRef : ssLocal, t.Slot});
    targets.push_back(std::move(t));
  }
  TScriptStmtPtr body = Statement(*ast.Kids.back());
  // Truncating to the saved size removes all targets this statement pushed, however many there
  // were.
  m_state->Withs.resize(before);
  return MakeWith(std::move(targets), std::move(body), ast.Pos);
}
