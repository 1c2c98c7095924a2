// Calls: the script's own routines, host routines and methods, and host properties.
#include <new>

#include "scripting/ScriptNodes.h"

namespace {

// Arguments of a host call, in a small buffer on the stack for the common short lists.
class ArgBuffer {
 public:
  // Lists of up to Inline values use the array on the stack and nothing is allocated; longer ones
  // get a heap vector of exactly count values. For example, 3 arguments use m_inline and 8 use an
  // 8-element m_heap.
  explicit ArgBuffer(size_t count) {
    if (count > Inline) m_heap.resize(count);
  }
  // The choice rests on m_heap staying empty, which holds whenever count was at most Inline,
  // including zero.
  TScriptValue* Data() { return m_heap.empty() ? m_inline : m_heap.data(); }

 private:
  static constexpr size_t Inline = 6;
  TScriptValue m_inline[Inline];
  std::vector<TScriptValue> m_heap;
};

// Fills out[0..args.size()-1] left to right, so out must have room for every argument. A
// by-reference argument stores an address, plus whatever Address puts in Keep, so the callee can
// write through it; other arguments store their evaluated value.
void EvalArgs(TScriptContext& ctx, TScriptArgs& args, TScriptValue* out) {
  for (size_t i = 0; i < args.size(); ++i) {
    TScriptArg& a = args[i];
    if (a.ByRef) {
      TScriptRef ref;
      ref.Ptr = a.Expr->Address(ctx, &ref.Keep);
      out[i] = std::move(ref);
    } else {
      out[i] = a.Expr->Eval(ctx);
    }
  }
}

// ctx.Pos is set before each raise so that the exception reports the call's position rather than
// that of the last expression evaluated.
void CheckObject(TScriptContext& ctx, TScriptObject* self, TScriptPos pos) {
  if (!self) {
    ctx.Pos = pos;
    ctx.Raise("EAccessViolation", "Access violation: the object is nil");
  }
  if (self->Freed()) {
    ctx.Pos = pos;
    ctx.Raise("EInvalidPointer", "Invalid pointer operation: the object was freed");
  }
}

// Runs a host routine; C++ failures become script exceptions at the call.
void Invoke(const TScriptNative& fn, TScriptCall& call, TScriptPos pos) {
  TScriptContext& ctx = call.Ctx;
  ctx.Pos = pos;
  // Host calls may take a while (an edit of a long document): idle handling comes sooner.
  ctx.Tick -= 32;
  // Script exceptions and aborts pass through unchanged. Other C++ failures become script
  // exceptions: bad_alloc and length_error become EOutOfMemory, and any other std::exception
  // becomes Exception with its what() text. The two specific handlers must come before
  // std::exception, which they derive from, or they would never be reached.
  try {
    fn(call);
  } catch (const TScriptException&) {
    throw;
  } catch (const TScriptAbort&) {
    throw;
  } catch (const std::bad_alloc&) {
    ctx.Raise("EOutOfMemory", "Out of memory");
  } catch (const std::length_error&) {
    ctx.Raise("EOutOfMemory", "Out of memory");
  } catch (const std::exception& e) {
    ctx.Raise("Exception", e.what());
  }
}

class UserCall final : public TScriptExpr {
 public:
  UserCall(TScriptRoutine* routine, TScriptArgs args, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_routine(routine), m_args(std::move(args)) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    // Each call starts from a fresh copy of the routine's slot defaults, so recursive calls do not
    // share locals. The arguments land in the first slots because RoutineBody allocates the
    // parameter slots first. They are evaluated before the call frame exists, so they still read
    // the caller's variables.
    std::vector<TScriptValue> frame = m_routine->SlotInit;
    EvalArgs(ctx, m_args, frame.data());
    {
      ctx.Pos = Pos;
      TScriptCallFrame call(ctx, frame.data(), m_routine->Index);
      if (m_routine->Body) m_routine->Body->Exec(ctx);
    }
    // A negative ResultSlot means the routine has no result slot, and the call then yields an
    // empty TScriptValue.
    return m_routine->ResultSlot >= 0 ? std::move(frame[static_cast<size_t>(m_routine->ResultSlot)]) : TScriptValue();
  }

 private:
  TScriptRoutine* m_routine;
  TScriptArgs m_args;
};

class NativeCall final : public TScriptExpr {
 public:
  NativeCall(const TScriptNative* fn, TScriptExprPtr self, TScriptArgs args, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_fn(fn), m_self(std::move(self)), m_args(std::move(args)) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    // hold receives whatever EvalObj stores for the object, and it stays alive until this Eval
    // returns.
    TScriptObjectPtr hold;
    TScriptObject* self = nullptr;
    if (m_self) {
      self = m_self->EvalObj(ctx, hold);
      CheckObject(ctx, self, Pos);
    }
    ArgBuffer buffer(m_args.size());
    EvalArgs(ctx, m_args, buffer.Data());
    // The aggregate gives ctx, the object (nullptr for a call without self), the argument array,
    // its count and an empty result for the host routine to fill in.
    TScriptCall call{ctx, self, buffer.Data(), static_cast<int>(m_args.size()), {}};
    Invoke(*m_fn, call, Pos);
    return std::move(call.Result);
  }

 private:
  const TScriptNative* m_fn;
  TScriptExprPtr m_self;
  TScriptArgs m_args;
};

class PropGet final : public TScriptExpr {
 public:
  PropGet(TScriptExprPtr obj, const TScriptProperty* prop, TScriptArgs index, TScriptPos pos)
      : TScriptExpr(prop->Type, pos), m_obj(std::move(obj)), m_prop(prop), m_index(std::move(index)) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    TScriptObjectPtr hold;
    // The object is evaluated and checked before any index expression is evaluated.
    TScriptObject* self = m_obj->EvalObj(ctx, hold);
    CheckObject(ctx, self, Pos);
    ArgBuffer buffer(m_index.size());
    EvalArgs(ctx, m_index, buffer.Data());
    TScriptCall call{ctx, self, buffer.Data(), static_cast<int>(m_index.size()), {}};
    Invoke(m_prop->Get, call, Pos);
    return std::move(call.Result);
  }

 private:
  TScriptExprPtr m_obj;
  const TScriptProperty* m_prop;
  TScriptArgs m_index;
};

class PropSet final : public TScriptStmt {
 public:
  PropSet(TScriptExprPtr obj, const TScriptProperty* prop, TScriptArgs index, TScriptExprPtr value, TScriptPos pos)
      : TScriptStmt(pos), m_obj(std::move(obj)), m_prop(prop), m_index(std::move(index)), m_value(std::move(value)) {}
  TScriptFlow Exec(TScriptContext& ctx) override {
    TScriptObjectPtr hold;
    TScriptObject* self = m_obj->EvalObj(ctx, hold);
    CheckObject(ctx, self, Pos);
    // There is one slot beyond the index arguments, for the value being assigned. For example, an
    // assignment to Items[i] passes the two values i and v, with a count of 2. The value is
    // evaluated after the object and the index arguments.
    ArgBuffer buffer(m_index.size() + 1);
    EvalArgs(ctx, m_index, buffer.Data());
    buffer.Data()[m_index.size()] = m_value->Eval(ctx);
    TScriptCall call{ctx, self, buffer.Data(), static_cast<int>(m_index.size() + 1), {}};
    Invoke(m_prop->Set, call, Pos);
    return sfNormal;
  }

 private:
  TScriptExprPtr m_obj;
  const TScriptProperty* m_prop;
  TScriptArgs m_index;
  TScriptExprPtr m_value;
};

}  // namespace

TScriptExprPtr MakeUserCall(TScriptRoutine* routine, TScriptArgs args, const TScriptType* type, TScriptPos pos) {
  return std::make_unique<UserCall>(routine, std::move(args), type, pos);
}

TScriptExprPtr MakeNativeCall(const TScriptNative* fn, TScriptExprPtr self, TScriptArgs args,
                              const TScriptType* type, TScriptPos pos) {
  return std::make_unique<NativeCall>(fn, std::move(self), std::move(args), type, pos);
}

TScriptExprPtr MakePropGet(TScriptExprPtr obj, const TScriptProperty* prop, TScriptArgs index, TScriptPos pos) {
  return std::make_unique<PropGet>(std::move(obj), prop, std::move(index), pos);
}

TScriptStmtPtr MakePropSet(TScriptExprPtr obj, const TScriptProperty* prop, TScriptArgs index, TScriptExprPtr value,
                           TScriptPos pos) {
  return std::make_unique<PropSet>(std::move(obj), prop, std::move(index), std::move(value), pos);
}
