// Statement nodes: assignments, control flow, exceptions and the built-in procedures that
// change a variable in place.
#include <new>

#include "scripting/ScriptNodes.h"

namespace {

// Does nothing and always yields normal flow.
class Empty final : public TScriptStmt {
 public:
  using TScriptStmt::TScriptStmt;
  TScriptFlow Exec(TScriptContext&) override { return sfNormal; }
};

// Evaluates the expression only for its side effects and discards the value.
class ExprStmt final : public TScriptStmt {
 public:
  ExprStmt(TScriptExprPtr e, TScriptPos pos) : TScriptStmt(pos), m_e(std::move(e)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    m_e->Eval(ctx);
    return sfNormal;
  }

 private:
  TScriptExprPtr m_e;
};

// m_ordinal is fixed once from the target's type at construction, so an ordinal target takes the
// integer path on every run.
class Assign final : public TScriptStmt {
 public:
  Assign(TScriptExprPtr target, TScriptExprPtr value, TScriptPos pos)
      : TScriptStmt(pos), m_target(std::move(target)), m_value(std::move(value)), m_ordinal(m_target->Type->IsOrdinal()) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    // keep lives until Exec returns and holds whatever owner Address stores, so the returned
    // pointer stays usable while the value is written.
    std::shared_ptr<void> keep;
    if (m_ordinal) {
      // The integer value is also computed before the address is taken. When the slot already
      // holds an int64_t, only that alternative is overwritten; otherwise the whole variant is
      // replaced.
      const int64_t v = m_value->EvalInt(ctx);
      TScriptValue* target = m_target->Address(ctx, &keep);
      if (auto* slot = std::get_if<int64_t>(&target->V)) *slot = v;
      else target->V = v;
      return sfNormal;
    }
    // The value first: computing it may resize the array the target lives in.
    TScriptValue v = m_value->Eval(ctx);
    // A null address means there is nowhere to write, and the computed value is dropped.
    if (TScriptValue* target = m_target->Address(ctx, &keep)) *target = std::move(v);
    return sfNormal;
  }

 private:
  TScriptExprPtr m_target, m_value;
  bool m_ordinal;
};

// Appends to a string variable in place. The tail is evaluated before the target's address is
// taken, as in Assign. CheckStringLength sees the combined length before the append, e.g. 10 + 5
// checks 15.
class Append final : public TScriptStmt {
 public:
  Append(TScriptExprPtr target, TScriptExprPtr appended, TScriptPos pos)
      : TScriptStmt(pos), m_target(std::move(target)), m_appended(std::move(appended)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    std::string tail = m_appended->EvalStr(ctx);
    std::shared_ptr<void> keep;
    if (TScriptValue* target = m_target->Address(ctx, &keep)) {
      std::string& s = target->StrRef();
      CheckStringLength(ctx, s.size() + tail.size());
      s += tail;
    }
    return sfNormal;
  }

 private:
  TScriptExprPtr m_target, m_appended;
};

// Writes one character at a 1-based index: index 1 is s[0] and index s.size() is the last
// character, while 0 or anything past the end raises ERangeError. Index and value are both
// evaluated before the address is taken, and the value is narrowed to char.
class StrIndexSet final : public TScriptStmt {
 public:
  StrIndexSet(TScriptExprPtr target, TScriptExprPtr index, TScriptExprPtr value, TScriptPos pos)
      : TScriptStmt(pos), m_target(std::move(target)), m_index(std::move(index)), m_value(std::move(value)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    const int64_t i = m_index->EvalInt(ctx);
    const int64_t c = m_value->EvalInt(ctx);
    std::shared_ptr<void> keep;
    TScriptValue* target = m_target->Address(ctx, &keep);
    if (!target) return sfNormal;
    std::string& s = target->StrRef();
    if (i < 1 || static_cast<size_t>(i) > s.size())
      ctx.Raise("ERangeError", "Index out of bounds (" + std::to_string(i) + ")");
    s[static_cast<size_t>(i - 1)] = static_cast<char>(c);
    return sfNormal;
  }

 private:
  TScriptExprPtr m_target, m_index, m_value;
};

// Runs each statement through ctx.Run and stops at the first flow other than sfNormal, returning
// it so the enclosing loop or routine can act on it.
class Compound final : public TScriptStmt {
 public:
  Compound(std::vector<TScriptStmtPtr> body, TScriptPos pos) : TScriptStmt(pos), m_body(std::move(body)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    for (auto& s : m_body) {
      const TScriptFlow flow = ctx.Run(*s);
      if (flow != sfNormal) return flow;
    }
    return sfNormal;
  }

 private:
  std::vector<TScriptStmtPtr> m_body;
};

// Any nonzero condition selects the then branch. With a false condition and no else, the statement
// yields normal flow.
class If final : public TScriptStmt {
 public:
  If(TScriptExprPtr cond, TScriptStmtPtr then, TScriptStmtPtr otherwise, TScriptPos pos)
      : TScriptStmt(pos), m_cond(std::move(cond)), m_then(std::move(then)), m_else(std::move(otherwise)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    if (m_cond->EvalInt(ctx)) return ctx.Run(*m_then);
    return m_else ? ctx.Run(*m_else) : sfNormal;
  }

 private:
  TScriptExprPtr m_cond;
  TScriptStmtPtr m_then, m_else;
};

// sfBreak ends the loop with normal flow and sfExit is passed up. Every other flow goes back to
// testing the condition.
class While final : public TScriptStmt {
 public:
  While(TScriptExprPtr cond, TScriptStmtPtr body, TScriptPos pos)
      : TScriptStmt(pos), m_cond(std::move(cond)), m_body(std::move(body)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    while (m_cond->EvalInt(ctx)) {
      const TScriptFlow flow = ctx.Run(*m_body);
      if (flow == sfBreak) break;
      if (flow == sfExit) return flow;
    }
    return sfNormal;
  }

 private:
  TScriptExprPtr m_cond;
  TScriptStmtPtr m_body;
};

// The body runs at least once and the until condition is tested after each pass. ctx.CountLoop is
// called at the start of every pass.
class Repeat final : public TScriptStmt {
 public:
  Repeat(std::vector<TScriptStmtPtr> body, TScriptExprPtr cond, TScriptPos pos)
      : TScriptStmt(pos), m_body(std::move(body)), m_cond(std::move(cond)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    for (;;) {
      ctx.CountLoop();
      TScriptFlow flow = sfNormal;
      for (auto& s : m_body) {
        flow = ctx.Run(*s);
        if (flow != sfNormal) break;
      }
      if (flow == sfBreak) break;
      if (flow == sfExit) return flow;
      // A break or exit from the body skips this test; a true condition ends the loop.
      if (m_cond->EvalInt(ctx)) break;
    }
    return sfNormal;
  }

 private:
  std::vector<TScriptStmtPtr> m_body;
  TScriptExprPtr m_cond;
};

// Both bounds are evaluated once before the first pass, so a body that changes them does not
// change the number of passes.
class For final : public TScriptStmt {
 public:
  For(TScriptExprPtr var, TScriptExprPtr from, TScriptExprPtr to, bool down, TScriptStmtPtr body, TScriptPos pos)
      : TScriptStmt(pos), m_var(std::move(var)), m_from(std::move(from)), m_to(std::move(to)), m_down(down),
        m_body(std::move(body)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    const int64_t from = m_from->EvalInt(ctx);
    const int64_t to = m_to->EvalInt(ctx);
    // An empty range runs the body zero times, e.g. an upward loop from 5 to 3 returns at once.
    if (m_down ? from < to : from > to) return sfNormal;
    // The stop test i == to comes after the body instead of in the header, so the counter never
    // steps past the bound. A bound at the int64 limit therefore does not overflow. For 1 to 3, i
    // takes 1, 2, 3 and the loop breaks after the body at 3.
    for (int64_t i = from;; m_down ? --i : ++i) {
      // The variable's address is taken anew on each pass and the counter is written before the
      // body runs. A body assignment to the variable is overwritten on the next pass, because i,
      // not the variable, drives the loop.
      TScriptValue* var = m_var->Address(ctx, nullptr);
      if (auto* slot = std::get_if<int64_t>(&var->V)) *slot = i;
      else var->V = i;
      const TScriptFlow flow = ctx.Run(*m_body);
      if (flow == sfBreak) break;
      if (flow == sfExit) return flow;
      if (i == to) break;
    }
    return sfNormal;
  }

 private:
  TScriptExprPtr m_var, m_from, m_to;
  bool m_down;
  TScriptStmtPtr m_body;
};

// A string selector is compared exactly against each arm's Texts. An ordinal selector is tested
// against inclusive ranges, so 3..5 matches 3, 4 and 5. Arms are searched in order and the first
// match wins.
class Case final : public TScriptStmt {
 public:
  Case(TScriptExprPtr selector, bool byString, std::vector<TScriptCaseArm> arms, TScriptStmtPtr otherwise,
       TScriptPos pos)
      : TScriptStmt(pos), m_selector(std::move(selector)), m_byString(byString), m_arms(std::move(arms)),
        m_else(std::move(otherwise)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    if (m_byString) {
      const std::string v = m_selector->EvalStr(ctx);
      for (auto& arm : m_arms)
        for (const auto& t : arm.Texts)
          if (t == v) return ctx.Run(*arm.Body);
    } else {
      const int64_t v = m_selector->EvalInt(ctx);
      for (auto& arm : m_arms)
        for (const auto& [low, high] : arm.Ranges)
          if (v >= low && v <= high) return ctx.Run(*arm.Body);
    }
    // With no matching arm and no else part, the statement does nothing.
    return m_else ? m_else->Exec(ctx) : sfNormal;
  }

 private:
  TScriptExprPtr m_selector;
  bool m_byString;
  std::vector<TScriptCaseArm> m_arms;
  TScriptStmtPtr m_else;
};

// Pops the handled exception when a handler ends, however it ends.
class HandlingScope {
 public:
  // Ctx.Handling's top is the exception that a bare raise re-throws and GetExceptionMessage reads.
  // The push here and the pop in the destructor pair up even when the handler throws or leaves
  // early.
  HandlingScope(TScriptContext& ctx, const TScriptException& e) : m_ctx(ctx) { ctx.Handling.push_back(e); }
  ~HandlingScope() { m_ctx.Handling.pop_back(); }
  // Copying is disabled so that a copy cannot pop the handling stack a second time.
  HandlingScope(const HandlingScope&) = delete;
  HandlingScope& operator=(const HandlingScope&) = delete;

 private:
  TScriptContext& m_ctx;
};

// Only TScriptException is caught. Handlers are tried in order, and the first one with a null
// Class (catch-all) or with a Class the raised object's class inherits from is chosen. An
// exception without an object matches only catch-all handlers.
class TryExcept final : public TScriptStmt {
 public:
  TryExcept(TScriptStmtPtr body, std::vector<TScriptHandler> handlers, TScriptStmtPtr otherwise, TScriptPos pos)
      : TScriptStmt(pos), m_body(std::move(body)), m_handlers(std::move(handlers)), m_else(std::move(otherwise)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    try {
      return m_body->Exec(ctx);
    } catch (const TScriptException& e) {
      TScriptHandler* handler = nullptr;
      for (auto& h : m_handlers)
        if (!h.Class || (e.Object && e.Object->Class()->InheritsFrom(h.Class))) {
          handler = &h;
          break;
        }
      // With neither a matching handler nor an else part, the original exception propagates
      // unchanged.
      if (!handler && !m_else) throw;
      // The caught exception is copied before being pushed, so the handling stack holds its own
      // value for the whole handler.
      const TScriptException handled = e;
      HandlingScope scope(ctx, handled);
      if (!handler) return m_else->Exec(ctx);
      // A negative Slot means the handler declares no variable. Otherwise the exception object is
      // stored in that frame slot before the body runs.
      if (handler->Slot >= 0) ctx.Frame[handler->Slot] = handled.Object;
      return handler->Class ? ctx.Run(*handler->Body) : handler->Body->Exec(ctx);
    }
  }

 private:
  TScriptStmtPtr m_body;
  std::vector<TScriptHandler> m_handlers;
  TScriptStmtPtr m_else;
};

// The final part runs after normal completion and also after a TScriptException, which is then
// rethrown. Other C++ exceptions bypass the final part.
class TryFinally final : public TScriptStmt {
 public:
  TryFinally(TScriptStmtPtr body, TScriptStmtPtr final, TScriptPos pos)
      : TScriptStmt(pos), m_body(std::move(body)), m_final(std::move(final)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    TScriptFlow flow;
    try {
      flow = m_body->Exec(ctx);
    } catch (const TScriptException&) {
      m_final->Exec(ctx);
      throw;
    }
    const TScriptFlow finalFlow = m_final->Exec(ctx);
    // A non-normal flow from the final part, such as an exit, replaces the body's flow. Otherwise
    // the body's flow, e.g. sfBreak, passes through.
    return finalFlow != sfNormal ? finalFlow : flow;
  }

 private:
  TScriptStmtPtr m_body, m_final;
};

// Without an expression, re-raises the innermost exception being handled, or raises a new
// Exception when none is being handled. With an expression, a nil object raises EAccessViolation;
// otherwise the thrown exception records the object, this statement's position and the current
// procedure.
class Raise final : public TScriptStmt {
 public:
  Raise(TScriptExprPtr object, TScriptPos pos) : TScriptStmt(pos), m_object(std::move(object)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    if (!m_object) {
      if (ctx.Handling.empty()) ctx.Raise("Exception", "RAISE without an exception being handled");
      throw ctx.Handling.back();
    }
    TScriptObjectPtr object = m_object->Eval(ctx).ObjPtr();
    if (!object) ctx.Raise("EAccessViolation", "Access violation: the object is nil");
    throw TScriptException{std::move(object), Pos, ctx.Proc, Index};
  }

 private:
  TScriptExprPtr m_object;
};

// Each target is bound into its frame slot in order before the body runs. ByRef targets store the
// address plus its keep-alive owner, so writes in the body reach the original. Other targets store
// the evaluated value.
class With final : public TScriptStmt {
 public:
  With(std::vector<TScriptWithTarget> targets, TScriptStmtPtr body, TScriptPos pos)
      : TScriptStmt(pos), m_targets(std::move(targets)), m_body(std::move(body)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    for (auto& t : m_targets) {
      if (t.ByRef) {
        TScriptRef ref;
        ref.Ptr = t.Expr->Address(ctx, &ref.Keep);
        ctx.Frame[t.Slot] = std::move(ref);
      } else {
        ctx.Frame[t.Slot] = t.Expr->Eval(ctx);
      }
    }
    return ctx.Run(*m_body);
  }

 private:
  std::vector<TScriptWithTarget> m_targets;
  TScriptStmtPtr m_body;
};

// Yields a fixed flow value chosen when the node is built.
class Flow final : public TScriptStmt {
 public:
  Flow(TScriptFlow flow, TScriptPos pos) : TScriptStmt(pos), m_flow(flow) {}
  TScriptFlow Exec(TScriptContext&) override { return m_flow; }

 private:
  TScriptFlow m_flow;
};

// Stores the optional value into the routine's result slot, then returns sfExit. Loops pass sfExit
// up and Compound propagates it.
class Exit final : public TScriptStmt {
 public:
  Exit(int slot, TScriptExprPtr value, TScriptPos pos) : TScriptStmt(pos), m_slot(slot), m_value(std::move(value)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    if (m_value) ctx.Frame[m_slot] = m_value->Eval(ctx);
    return sfExit;
  }

 private:
  int m_slot;
  TScriptExprPtr m_value;
};

// The delta defaults to 1. The sum is computed in uint64_t so it wraps without signed overflow,
// then it is narrowed: integers through WrapInteger for the type's IntKind, chars to 0..255. For
// example, Inc of a char holding 255 gives 0.
class IncDec final : public TScriptStmt {
 public:
  IncDec(TScriptExprPtr target, TScriptExprPtr delta, bool dec, TScriptPos pos)
      : TScriptStmt(pos), m_target(std::move(target)), m_delta(std::move(delta)), m_dec(dec) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    const int64_t delta = m_delta ? m_delta->EvalInt(ctx) : 1;
    std::shared_ptr<void> keep;
    TScriptValue* target = m_target->Address(ctx, &keep);
    const auto raw = static_cast<uint64_t>(target->Int());
    int64_t v = static_cast<int64_t>(m_dec ? raw - static_cast<uint64_t>(delta) : raw + static_cast<uint64_t>(delta));
    const TScriptType* type = m_target->Type;
    if (type->Kind == stkInteger) v = WrapInteger(v, type->IntKind);
    else if (type->Kind == stkChar) v = static_cast<uint8_t>(v);
    // The whole variant is replaced, so the target afterwards holds an int64_t whatever it held
    // before.
    target->V = v;
    return sfNormal;
  }

 private:
  TScriptExprPtr m_target, m_delta;
  bool m_dec;
};

// Copies the set, changes one bit and writes the set back. An element outside 0..255 leaves the
// set unchanged.
class Include final : public TScriptStmt {
 public:
  Include(TScriptExprPtr target, TScriptExprPtr element, bool include, TScriptPos pos)
      : TScriptStmt(pos), m_target(std::move(target)), m_element(std::move(element)), m_include(include) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    const int64_t v = m_element->EvalInt(ctx);
    std::shared_ptr<void> keep;
    TScriptValue* target = m_target->Address(ctx, &keep);
    TScriptSet s = target->Set();
    if (v >= 0 && v < 256) s.set(static_cast<size_t>(v), m_include);
    target->V = s;
    return sfNormal;
  }

 private:
  TScriptExprPtr m_target, m_element;
  bool m_include;
};

// A negative length is clamped to 0. A length above the string or array maximum raises
// EOutOfMemory before the target is touched. Allocation failures during the resize are also turned
// into a script EOutOfMemory.
class SetLength final : public TScriptStmt {
 public:
  SetLength(TScriptExprPtr target, TScriptExprPtr length, TScriptPos pos)
      : TScriptStmt(pos), m_target(std::move(target)), m_length(std::move(length)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    int64_t n = m_length->EvalInt(ctx);
    if (n < 0) n = 0;
    const bool text = m_target->Type->Kind == stkString;
    if (n > (text ? MaxScriptStringLength : MaxScriptArrayLength))
      ctx.Raise("EOutOfMemory", "Out of memory: a length of " + std::to_string(n) + " is too large");
    std::shared_ptr<void> keep;
    TScriptValue* target = m_target->Address(ctx, &keep);
    try {
      if (m_target->Type->Kind == stkString) {
        // New characters added by growing a string are '\0'.
        target->StrRef().resize(static_cast<size_t>(n), '\0');
      } else {
        Resize(target->ArrRef(), static_cast<size_t>(n));
      }
    } catch (const std::bad_alloc&) {
      ctx.Raise("EOutOfMemory", "Out of memory");
    } catch (const std::length_error&) {
      ctx.Raise("EOutOfMemory", "Out of memory");
    }
    return sfNormal;
  }

 private:
  // Length 0 releases the array entirely. When this pointer is the sole owner, the array is
  // resized in place and padded with the element type's default value. Otherwise a fresh array
  // receives up to n old elements, so other holders keep the old contents; for example, a shared
  // array of 5 resized to 3 gets copies of elements 0 to 2.
  void Resize(TScriptArrayPtr& array, size_t n) const {
    const TScriptValue fill = DefaultValue(m_target->Type->Element);
    if (n == 0) {
      array.reset();
    } else if (array && array.use_count() == 1) {
      // Nobody refers into this array (a var parameter would hold it), so it may move.
      array->resize(n, fill);
    } else {
      auto fresh = std::make_shared<TScriptArray>(n, fill);
      if (array)
        for (size_t i = 0; i < n && i < array->size(); ++i) (*fresh)[i] = (*array)[i];
      array = std::move(fresh);
    }
  }
  TScriptExprPtr m_target, m_length;
};

}  // namespace

// Each factory moves its child expressions and statements into a new node and returns it as a
// TScriptStmtPtr that owns it.
TScriptStmtPtr MakeEmpty(TScriptPos pos) { return std::make_unique<Empty>(pos); }
TScriptStmtPtr MakeExprStmt(TScriptExprPtr e, TScriptPos pos) { return std::make_unique<ExprStmt>(std::move(e), pos); }
TScriptStmtPtr MakeAssign(TScriptExprPtr target, TScriptExprPtr value, TScriptPos pos) {
  return std::make_unique<Assign>(std::move(target), std::move(value), pos);
}
TScriptStmtPtr MakeAppend(TScriptExprPtr target, TScriptExprPtr appended, TScriptPos pos) {
  return std::make_unique<Append>(std::move(target), std::move(appended), pos);
}
TScriptStmtPtr MakeStrIndexSet(TScriptExprPtr target, TScriptExprPtr index, TScriptExprPtr value, TScriptPos pos) {
  return std::make_unique<StrIndexSet>(std::move(target), std::move(index), std::move(value), pos);
}
TScriptStmtPtr MakeCompound(std::vector<TScriptStmtPtr> body, TScriptPos pos) {
  return std::make_unique<Compound>(std::move(body), pos);
}
TScriptStmtPtr MakeIf(TScriptExprPtr cond, TScriptStmtPtr then, TScriptStmtPtr otherwise, TScriptPos pos) {
  return std::make_unique<If>(std::move(cond), std::move(then), std::move(otherwise), pos);
}
TScriptStmtPtr MakeWhile(TScriptExprPtr cond, TScriptStmtPtr body, TScriptPos pos) {
  return std::make_unique<While>(std::move(cond), std::move(body), pos);
}
TScriptStmtPtr MakeRepeat(std::vector<TScriptStmtPtr> body, TScriptExprPtr cond, TScriptPos pos) {
  return std::make_unique<Repeat>(std::move(body), std::move(cond), pos);
}
TScriptStmtPtr MakeFor(TScriptExprPtr var, TScriptExprPtr from, TScriptExprPtr to, bool down, TScriptStmtPtr body,
                       TScriptPos pos) {
  return std::make_unique<For>(std::move(var), std::move(from), std::move(to), down, std::move(body), pos);
}
TScriptStmtPtr MakeCase(TScriptExprPtr selector, bool byString, std::vector<TScriptCaseArm> arms,
                        TScriptStmtPtr otherwise, TScriptPos pos) {
  return std::make_unique<Case>(std::move(selector), byString, std::move(arms), std::move(otherwise), pos);
}
TScriptStmtPtr MakeTryExcept(TScriptStmtPtr body, std::vector<TScriptHandler> handlers, TScriptStmtPtr otherwise,
                             TScriptPos pos) {
  return std::make_unique<TryExcept>(std::move(body), std::move(handlers), std::move(otherwise), pos);
}
TScriptStmtPtr MakeTryFinally(TScriptStmtPtr body, TScriptStmtPtr final, TScriptPos pos) {
  return std::make_unique<TryFinally>(std::move(body), std::move(final), pos);
}
TScriptStmtPtr MakeRaise(TScriptExprPtr object, TScriptPos pos) { return std::make_unique<Raise>(std::move(object), pos); }
TScriptStmtPtr MakeWith(std::vector<TScriptWithTarget> targets, TScriptStmtPtr body, TScriptPos pos) {
  return std::make_unique<With>(std::move(targets), std::move(body), pos);
}
TScriptStmtPtr MakeFlow(TScriptFlow flow, TScriptPos pos) { return std::make_unique<Flow>(flow, pos); }
TScriptStmtPtr MakeExit(int resultSlot, TScriptExprPtr value, TScriptPos pos) {
  return std::make_unique<Exit>(resultSlot, std::move(value), pos);
}
TScriptStmtPtr MakeIncDec(TScriptExprPtr target, TScriptExprPtr delta, bool dec, TScriptPos pos) {
  return std::make_unique<IncDec>(std::move(target), std::move(delta), dec, pos);
}
TScriptStmtPtr MakeInclude(TScriptExprPtr target, TScriptExprPtr element, bool include, TScriptPos pos) {
  return std::make_unique<Include>(std::move(target), std::move(element), include, pos);
}
TScriptStmtPtr MakeSetLength(TScriptExprPtr target, TScriptExprPtr length, TScriptPos pos) {
  return std::make_unique<SetLength>(std::move(target), std::move(length), pos);
}
