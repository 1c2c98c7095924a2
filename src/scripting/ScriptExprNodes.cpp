// Expression nodes: literals, variables, conversions, operators, sets, fields and indexing.
#include <algorithm>
#include <cmath>

#include "scripting/ScriptLibrary.h"
#include "scripting/ScriptNodes.h"

namespace {

// Returns a thread-local value that is reset to default on every call, so each caller gets an
// empty slot. Anything written through it is lost at the next call on the same thread.
TScriptValue& Scratch() {
  static thread_local TScriptValue scratch;
  scratch = TScriptValue();
  return scratch;
}

// --- literals and variables ---

class Literal final : public TScriptExpr {
 public:
  // The value is fixed at construction. Each Eval returns a copy, so a caller may change the
  // result without altering the literal.
  Literal(const TScriptType* type, TScriptValue value, TScriptPos pos) : TScriptExpr(type, pos), m_value(std::move(value)) {}
  TScriptValue Eval(TScriptContext&) override { return m_value; }
  int64_t EvalInt(TScriptContext&) override { return m_value.Int(); }
  double EvalFloat(TScriptContext&) override { return m_value.Float(); }
  std::string EvalStr(TScriptContext&) override { return m_value.Str(); }
  TScriptObject* EvalObj(TScriptContext&, TScriptObjectPtr&) override { return m_value.Obj(); }
  bool IsConst() const override { return true; }

 private:
  TScriptValue m_value;
};

// There is one class per storage kind, chosen at compile time through S. Each read goes straight
// to globals, the frame or a reference, with no run-time switch.
template <TScriptStorage S>
class Variable final : public TScriptExpr {
 public:
  Variable(int slot, const TScriptType* type, TScriptPos pos) : TScriptExpr(type, pos), m_slot(slot) {}

  TScriptValue& Slot(TScriptContext& ctx) const {
    if constexpr (S == ssGlobal) return ctx.Globals[m_slot];
    if constexpr (S == ssLocal) return ctx.Frame[m_slot];
    // A reference slot in the frame points elsewhere. When its target is null, the node reads and
    // writes the scratch value instead, so a read gives a default value and a write is discarded.
    if constexpr (S == ssRef) {
      TScriptValue* target = ctx.Frame[m_slot].RefTarget();
      return target ? *target : Scratch();
    }
  }
  TScriptValue Eval(TScriptContext& ctx) override { return Slot(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override { return Slot(ctx).Int(); }
  double EvalFloat(TScriptContext& ctx) override { return Slot(ctx).Float(); }
  std::string EvalStr(TScriptContext& ctx) override { return Slot(ctx).Str(); }
  TScriptObject* EvalObj(TScriptContext& ctx, TScriptObjectPtr&) override { return Slot(ctx).Obj(); }
  // For a reference, keep receives the reference's own keep-alive handle. The storage behind the
  // returned pointer then lives on while the caller holds keep, even if the frame slot changes.
  TScriptValue* Address(TScriptContext& ctx, std::shared_ptr<void>* keep) override {
    if constexpr (S == ssRef) {
      if (keep) {
        if (auto ref = std::get_if<TScriptRef>(&ctx.Frame[m_slot].V)) *keep = ref->Keep;
      }
    }
    return &Slot(ctx);
  }
  bool IsAddressable() const override { return true; }

 private:
  int m_slot;
};

// --- conversions ---

class IntToFloat final : public TScriptExpr {
 public:
  IntToFloat(TScriptExprPtr e, const TScriptType* type) : TScriptExpr(type, e->Pos), m_e(std::move(e)) {}
  // Only EvalFloat is overridden. Eval boxes its double, so the result carries the float
  // representation even when asked for generically.
  TScriptValue Eval(TScriptContext& ctx) override { return EvalFloat(ctx); }
  double EvalFloat(TScriptContext& ctx) override { return static_cast<double>(m_e->EvalInt(ctx)); }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
};

class CharToStr final : public TScriptExpr {
 public:
  CharToStr(TScriptExprPtr e, const TScriptType* type) : TScriptExpr(type, e->Pos), m_e(std::move(e)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalStr(ctx); }
  // The character code is cut to a char, so 65 becomes the one-character string "A".
  std::string EvalStr(TScriptContext& ctx) override { return std::string(1, static_cast<char>(m_e->EvalInt(ctx))); }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
};

class IntWrap final : public TScriptExpr {
 public:
  IntWrap(TScriptExprPtr e, const TScriptType* type) : TScriptExpr(type, e->Pos), m_e(std::move(e)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  // Brings the source value into the range of the target integer kind through WrapInteger.
  // MakeConvert builds this node only when the target kind is not sikInt64.
  int64_t EvalInt(TScriptContext& ctx) override { return WrapInteger(m_e->EvalInt(ctx), Type->IntKind); }
  double EvalFloat(TScriptContext& ctx) override { return static_cast<double>(EvalInt(ctx)); }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
};

// A static array handed to an open-array parameter: its items as a list of their own.
class ToOpenArray final : public TScriptExpr {
 public:
  ToOpenArray(TScriptExprPtr e, const TScriptType* type) : TScriptExpr(type, e->Pos), m_e(std::move(e)) {}
  // A static array's items are copied into a new array, so the open-array parameter gets a list of
  // its own. Any other source passes through unchanged.
  TScriptValue Eval(TScriptContext& ctx) override {
    TScriptValue v = m_e->Eval(ctx);
    if (m_e->Type->Kind == stkArray) return TScriptArrayPtr(std::make_shared<TScriptArray>(v.Items()));
    return v;
  }

 private:
  TScriptExprPtr m_e;
};

class Retyped final : public TScriptExpr {
 public:
  Retyped(TScriptExprPtr e, const TScriptType* type) : TScriptExpr(type, e->Pos), m_e(std::move(e)) {}
  // Forwards every evaluation, including Address and IsAddressable, so a retyped variable stays
  // readable and writable in place. Only the reported type changes.
  TScriptValue Eval(TScriptContext& ctx) override { return m_e->Eval(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override { return m_e->EvalInt(ctx); }
  double EvalFloat(TScriptContext& ctx) override { return m_e->EvalFloat(ctx); }
  std::string EvalStr(TScriptContext& ctx) override { return m_e->EvalStr(ctx); }
  TScriptObject* EvalObj(TScriptContext& ctx, TScriptObjectPtr& hold) override { return m_e->EvalObj(ctx, hold); }
  TScriptValue* Address(TScriptContext& ctx, std::shared_ptr<void>* keep) override { return m_e->Address(ctx, keep); }
  bool IsConst() const override { return m_e->IsConst(); }
  bool IsAddressable() const override { return m_e->IsAddressable(); }

 private:
  TScriptExprPtr m_e;
};

// --- arithmetic ---

int64_t Wrap(uint64_t raw, TScriptIntKind kind) {
  // The 64-bit pattern is read as signed. sikInteger keeps its low 32 bits as a signed value, so
  // raw 2147483648 becomes -2147483648. Other kinds go through WrapInteger.
  const auto v = static_cast<int64_t>(raw);
  return kind == sikInteger ? static_cast<int32_t>(v) : WrapInteger(v, kind);
}

// Operands are evaluated left, then right. The arithmetic runs on uint64_t, so overflow wraps
// around instead of being undefined signed overflow. Wrap then fits the result to the node's
// integer kind.
template <TScriptTok Op>
class IntArith final : public TScriptExpr {
 public:
  IntArith(TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type)
      : TScriptExpr(type, l->Pos), m_l(std::move(l)), m_r(std::move(r)), m_kind(type->IntKind) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  double EvalFloat(TScriptContext& ctx) override { return static_cast<double>(EvalInt(ctx)); }
  int64_t EvalInt(TScriptContext& ctx) override {
    const int64_t a = m_l->EvalInt(ctx);
    const int64_t b = m_r->EvalInt(ctx);
    const auto ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    if constexpr (Op == tkPlus) return Wrap(ua + ub, m_kind);
    if constexpr (Op == tkMinus) return Wrap(ua - ub, m_kind);
    if constexpr (Op == tkStar) return Wrap(ua * ub, m_kind);
    if constexpr (Op == kwDiv || Op == kwMod) {
      if (b == 0) {
        // Storing Pos in the context before Raise makes the error report this expression's
        // position.
        ctx.Pos = Pos;
        ctx.Raise("EDivByZero", "Division by zero");
      }
      // A divisor of -1 is handled on its own: div negates by subtracting from zero in unsigned
      // form, and mod gives 0. This keeps the signed a / b away from the undefined case of the
      // minimum value divided by -1.
      if (b == -1) return Op == kwDiv ? Wrap(0 - ua, m_kind) : 0;
      return Wrap(static_cast<uint64_t>(Op == kwDiv ? a / b : a % b), m_kind);
    }
    if constexpr (Op == kwShl || Op == kwShr) {
      const bool wide = m_kind == sikInt64;
      // The shift count is masked to 63 for sikInt64 and to 31 otherwise. So shl by 33 on a 32-bit
      // kind shifts by 1, and negative counts use only their low bits.
      const unsigned n = static_cast<unsigned>(b) & (wide ? 63u : 31u);
      if (Op == kwShl) return Wrap(ua << n, m_kind);
      // Shr is a logical shift. For sikInt64 it works on the full 64 bits, otherwise on the low 32
      // bits, so -1 shr 28 on a 32-bit kind gives 0xFFFFFFFF >> 28 = 15.
      return wide ? static_cast<int64_t>(ua >> n) : Wrap(static_cast<uint32_t>(ua) >> n, m_kind);
    }
    if constexpr (Op == kwAnd) return Wrap(ua & ub, m_kind);
    if constexpr (Op == kwOr) return Wrap(ua | ub, m_kind);
    if constexpr (Op == kwXor) return Wrap(ua ^ ub, m_kind);
    return 0;
  }
  bool IsConst() const override { return m_l->IsConst() && m_r->IsConst(); }

 private:
  TScriptExprPtr m_l, m_r;
  TScriptIntKind m_kind;
};

template <TScriptTok Op>
class FloatArith final : public TScriptExpr {
 public:
  FloatArith(TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type)
      : TScriptExpr(type, l->Pos), m_l(std::move(l)), m_r(std::move(r)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalFloat(ctx); }
  // Both operands are always evaluated, left first, before the operator is applied.
  double EvalFloat(TScriptContext& ctx) override {
    const double a = m_l->EvalFloat(ctx);
    const double b = m_r->EvalFloat(ctx);
    if constexpr (Op == tkPlus) return a + b;
    if constexpr (Op == tkMinus) return a - b;
    if constexpr (Op == tkStar) return a * b;
    if constexpr (Op == tkSlash) {
      // A zero divisor, including negative zero, is reported according to its dividend: 0/0 raises
      // EInvalidOp, and any other x/0 raises EDivByZero.
      if (b == 0) {
        ctx.Pos = Pos;
        ctx.Raise(a == 0 ? "EInvalidOp" : "EDivByZero",
                  a == 0 ? "Invalid floating point operation" : "Floating point division by zero");
      }
      return a / b;
    }
    return 0;
  }
  bool IsConst() const override { return m_l->IsConst() && m_r->IsConst(); }

 private:
  TScriptExprPtr m_l, m_r;
};

class Concat final : public TScriptExpr {
 public:
  Concat(TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type)
      : TScriptExpr(type, l->Pos), m_l(std::move(l)), m_r(std::move(r)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalStr(ctx); }
  // Both sides are evaluated before the length check. CheckStringLength sees the combined size
  // before anything is appended, so for "abc" + "defg" it checks 7.
  std::string EvalStr(TScriptContext& ctx) override {
    std::string s = m_l->EvalStr(ctx);
    const std::string tail = m_r->EvalStr(ctx);
    CheckStringLength(ctx, s.size() + tail.size());
    s += tail;
    return s;
  }
  bool IsConst() const override { return m_l->IsConst() && m_r->IsConst(); }

 private:
  TScriptExprPtr m_l, m_r;
};

class SetOp final : public TScriptExpr {
 public:
  SetOp(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type)
      : TScriptExpr(type, l->Pos), m_op(op), m_l(std::move(l)), m_r(std::move(r)) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    // Both sets are evaluated in full, left first. Plus gives the union, minus gives the items of
    // a not in b, and any other operator gives the intersection.
    TScriptSet a = m_l->Eval(ctx).Set(), b = m_r->Eval(ctx).Set();
    switch (m_op) {
      case tkPlus: return a | b;
      case tkMinus: return a & ~b;
      default: return a & b;
    }
  }
  bool IsConst() const override { return m_l->IsConst() && m_r->IsConst(); }

 private:
  TScriptTok m_op;
  TScriptExprPtr m_l, m_r;
};

// --- comparisons and logic ---

template <typename T>
bool Compare(TScriptTok op, const T& a, const T& b) {
  // Maps a comparison token onto the operators of T; any other token yields false.
  switch (op) {
    case tkEq: return a == b;
    case tkNe: return a != b;
    case tkLt: return a < b;
    case tkGt: return a > b;
    case tkLe: return a <= b;
    case tkGe: return a >= b;
    default: return false;
  }
}

class Comparison final : public TScriptExpr {
 public:
  Comparison(TScriptTok op, TScriptCompareKind kind, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type)
      : TScriptExpr(type, l->Pos), m_op(op), m_kind(kind), m_l(std::move(l)), m_r(std::move(r)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  // m_kind, fixed when the node is built, picks which typed evaluation both operands use.
  // Integers, floats and strings are therefore compared without boxing into a TScriptValue.
  int64_t EvalInt(TScriptContext& ctx) override {
    switch (m_kind) {
      case sckInt: return Compare(m_op, m_l->EvalInt(ctx), m_r->EvalInt(ctx));
      case sckFloat: return Compare(m_op, m_l->EvalFloat(ctx), m_r->EvalFloat(ctx));
      case sckStr: return Compare(m_op, m_l->EvalStr(ctx), m_r->EvalStr(ctx));
      case sckSet: {
        TScriptSet a = m_l->Eval(ctx).Set(), b = m_r->Eval(ctx).Set();
        switch (m_op) {
          case tkEq: return a == b;
          case tkNe: return a != b;
          // Less-or-equal means subset: a & ~b keeps the items of a missing from b. So {1,2} <=
          // {1,2,3} is true and {1,4} <= {1,2,3} is false. Greater-or-equal is the mirror image,
          // and < or > on sets give false.
          case tkLe: return (a & ~b).none();
          case tkGe: return (b & ~a).none();
          default: return false;
        }
      }
      case sckObj: {
        // The hold handles keep each object alive during the comparison. Objects compare by
        // identity, and any operator other than equal is treated as not-equal.
        TScriptObjectPtr h1, h2;
        const bool same = m_l->EvalObj(ctx, h1) == m_r->EvalObj(ctx, h2);
        return m_op == tkEq ? same : !same;
      }
      case sckArray: {
        // The array handles are compared, not their items, so two arrays built separately with
        // equal items count as different.
        const bool same = m_l->Eval(ctx).Arr() == m_r->Eval(ctx).Arr();
        return m_op == tkEq ? same : !same;
      }
    }
    return 0;
  }
  bool IsConst() const override { return m_l->IsConst() && m_r->IsConst(); }

 private:
  TScriptTok m_op;
  TScriptCompareKind m_kind;
  TScriptExprPtr m_l, m_r;
};

class Logic final : public TScriptExpr {
 public:
  Logic(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type)
      : TScriptExpr(type, l->Pos), m_op(op), m_l(std::move(l)), m_r(std::move(r)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    // And and or skip the right operand when the left one decides the result. The remaining case,
    // xor, always evaluates both sides.
    const bool a = m_l->EvalInt(ctx) != 0;
    if (m_op == kwAnd) return a && m_r->EvalInt(ctx) != 0;
    if (m_op == kwOr) return a || m_r->EvalInt(ctx) != 0;
    return a != (m_r->EvalInt(ctx) != 0);
  }
  bool IsConst() const override { return m_l->IsConst() && m_r->IsConst(); }

 private:
  TScriptTok m_op;
  TScriptExprPtr m_l, m_r;
};

class Not final : public TScriptExpr {
 public:
  explicit Not(TScriptExprPtr e) : TScriptExpr(e->Type, e->Pos), m_e(std::move(e)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    const int64_t v = m_e->EvalInt(ctx);
    // Boolean operands get a logical not, giving 0 or 1. Other types get a bitwise complement
    // fitted by Wrap, so not 5 is -6.
    if (Type->Kind == stkBoolean) return v == 0;
    return Wrap(~static_cast<uint64_t>(v), Type->IntKind);
  }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
};

class Negate final : public TScriptExpr {
 public:
  explicit Negate(TScriptExprPtr e) : TScriptExpr(e->Type, e->Pos), m_e(std::move(e)) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    if (Type->Kind == stkFloat) return EvalFloat(ctx);
    return EvalInt(ctx);
  }
  // Negation is 0 minus the value in unsigned form, so the minimum of a kind wraps to itself: for
  // sikInteger, -(-2147483648) gives -2147483648.
  int64_t EvalInt(TScriptContext& ctx) override { return Wrap(0 - static_cast<uint64_t>(m_e->EvalInt(ctx)), Type->IntKind); }
  double EvalFloat(TScriptContext& ctx) override {
    // Float types negate the float directly; integer types reuse EvalInt and convert the result.
    return Type->Kind == stkFloat ? -m_e->EvalFloat(ctx) : static_cast<double>(EvalInt(ctx));
  }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
};

class InSet final : public TScriptExpr {
 public:
  InSet(TScriptExprPtr element, TScriptExprPtr set, const TScriptType* type)
      : TScriptExpr(type, element->Pos), m_element(std::move(element)), m_set(std::move(set)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    const int64_t v = m_element->EvalInt(ctx);
    const TScriptSet s = m_set->Eval(ctx).Set();
    // The element and the set are both evaluated first. Values outside 0..255 are then reported as
    // not in the set without testing any bit.
    return v >= 0 && v < 256 && s.test(static_cast<size_t>(v));
  }
  bool IsConst() const override { return m_element->IsConst() && m_set->IsConst(); }

 private:
  TScriptExprPtr m_element, m_set;
};

class IsClass final : public TScriptExpr {
 public:
  IsClass(TScriptExprPtr obj, const TScriptClass* cls, const TScriptType* type)
      : TScriptExpr(type, obj->Pos), m_obj(std::move(obj)), m_class(cls) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    TScriptObjectPtr hold;
    TScriptObject* o = m_obj->EvalObj(ctx, hold);
    // A nil object yields false rather than an error.
    return o && o->Class()->InheritsFrom(m_class);
  }

 private:
  TScriptExprPtr m_obj;
  const TScriptClass* m_class;
};

class AsClass final : public TScriptExpr {
 public:
  AsClass(TScriptExprPtr obj, const TScriptClass* cls, TScriptPos pos)
      : TScriptExpr(cls->Type(), pos), m_obj(std::move(obj)), m_class(cls) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    TScriptValue v = m_obj->Eval(ctx);
    // Eval and EvalObj share Check, so both paths raise the same error. A nil object passes
    // through unchanged.
    Check(ctx, v.Obj());
    return v;
  }
  TScriptObject* EvalObj(TScriptContext& ctx, TScriptObjectPtr& hold) override {
    TScriptObject* o = m_obj->EvalObj(ctx, hold);
    Check(ctx, o);
    return o;
  }

 private:
  void Check(TScriptContext& ctx, TScriptObject* o) const {
    if (o && !o->Class()->InheritsFrom(m_class)) {
      ctx.Pos = Pos;
      // The message names both the object's actual class and the requested class.
      ctx.Raise("EInvalidCast", "Invalid class typecast: " + o->Class()->Name() + " is not " + m_class->Name());
    }
  }
  TScriptExprPtr m_obj;
  const TScriptClass* m_class;
};

// --- constructors of sets and arrays ---

class SetCtor final : public TScriptExpr {
 public:
  SetCtor(std::vector<TScriptSetItem> items, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_items(std::move(items)) {}
  // Each item is a single value or a Low..High range. Bounds are clamped to 0..255, so [250..300]
  // adds 250 to 255, and a range with Low above High adds nothing.
  TScriptValue Eval(TScriptContext& ctx) override {
    TScriptSet s;
    for (auto& item : m_items) {
      const int64_t low = item.Low->EvalInt(ctx);
      const int64_t high = item.High ? item.High->EvalInt(ctx) : low;
      // The upper bound is at most 255, so the loop variable cannot overflow even when High is the
      // largest int64.
      for (int64_t v = std::max<int64_t>(low, 0); v <= std::min<int64_t>(high, 255); ++v) s.set(static_cast<size_t>(v));
    }
    return s;
  }
  bool IsConst() const override {
    return std::all_of(m_items.begin(), m_items.end(),
                       [](const TScriptSetItem& i) { return i.Low->IsConst() && (!i.High || i.High->IsConst()); });
  }

 private:
  std::vector<TScriptSetItem> m_items;
};

class ArrayCtor final : public TScriptExpr {
 public:
  ArrayCtor(std::vector<TScriptExprPtr> items, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_items(std::move(items)) {}
  // Builds a fresh array on every evaluation, with items in source order, so changing one result
  // does not affect the next.
  TScriptValue Eval(TScriptContext& ctx) override {
    auto array = std::make_shared<TScriptArray>();
    array->reserve(m_items.size());
    for (auto& item : m_items) array->push_back(item->Eval(ctx));
    return TScriptArrayPtr(std::move(array));
  }

 private:
  std::vector<TScriptExprPtr> m_items;
};

// --- fields, elements and lengths ---

TScriptValue& ItemAt(TScriptArray& items, int index) {
  // An index at or past the end grows the array to index + 1 with default values. Reading item 3
  // of a two-item array yields a default value and leaves four items; through Address, this growth
  // happens in the stored value itself.
  if (static_cast<size_t>(index) >= items.size()) items.resize(static_cast<size_t>(index) + 1);
  return items[static_cast<size_t>(index)];
}

class Field final : public TScriptExpr {
 public:
  // Whether the base can be addressed is fixed at construction. Each evaluation then picks the
  // in-place path or the copy path without asking again.
  Field(TScriptExprPtr base, int index, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_base(std::move(base)), m_index(index), m_addressable(m_base->IsAddressable()) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    // An addressable base is read in place, with keep holding its storage alive during the read.
    // Otherwise the whole record is evaluated into a temporary and the wanted item is moved out of
    // it.
    if (m_addressable) return *Address(ctx, &keep);
    TScriptValue record = m_base->Eval(ctx);
    return std::move(ItemAt(record.Items(), m_index));
  }
  int64_t EvalInt(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return m_addressable ? Address(ctx, &keep)->Int() : Eval(ctx).Int();
  }
  double EvalFloat(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return m_addressable ? Address(ctx, &keep)->Float() : Eval(ctx).Float();
  }
  std::string EvalStr(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return m_addressable ? Address(ctx, &keep)->Str() : Eval(ctx).Str();
  }
  TScriptObject* EvalObj(TScriptContext& ctx, TScriptObjectPtr& hold) override {
    // Goes through Eval so that hold owns the object, keeping it alive after the temporary record
    // is gone.
    hold = Eval(ctx).ObjPtr();
    return hold.get();
  }
  TScriptValue* Address(TScriptContext& ctx, std::shared_ptr<void>* keep) override {
    TScriptValue* record = m_base->Address(ctx, keep);
    // A null record address gives a null field address instead of an error.
    return record ? &ItemAt(record->Items(), m_index) : nullptr;
  }
  bool IsAddressable() const override { return m_addressable; }
  bool IsConst() const override { return m_base->IsConst(); }

 private:
  TScriptExprPtr m_base;
  int m_index;
  bool m_addressable;
};

// Marked noreturn, so code after a call to it runs only for valid indices.
[[noreturn]] void IndexError(TScriptContext& ctx, TScriptPos pos, int64_t index) {
  ctx.Pos = pos;
  ctx.Raise("ERangeError", "Index out of bounds (" + std::to_string(index) + ")");
}

class StaticIndex final : public TScriptExpr {
 public:
  // The Low and High bounds of the base's array type, and whether the base is addressable, are
  // captured once at construction.
  StaticIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos),
        m_base(std::move(base)),
        m_index(std::move(index)),
        m_low(m_base->Type->Low),
        m_high(m_base->Type->High),
        m_addressable(m_base->IsAddressable()) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    // In both paths the base is evaluated before the index. A non-addressable base is copied whole
    // and the item is moved out.
    if (m_addressable) return *Address(ctx, &keep);
    TScriptValue array = m_base->Eval(ctx);
    return std::move(ItemAt(array.Items(), Offset(ctx)));
  }
  int64_t EvalInt(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return m_addressable ? Address(ctx, &keep)->Int() : Eval(ctx).Int();
  }
  std::string EvalStr(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return m_addressable ? Address(ctx, &keep)->Str() : Eval(ctx).Str();
  }
  TScriptValue* Address(TScriptContext& ctx, std::shared_ptr<void>* keep) override {
    TScriptValue* array = m_base->Address(ctx, keep);
    return array ? &ItemAt(array->Items(), Offset(ctx)) : nullptr;
  }
  bool IsAddressable() const override { return m_addressable; }

 private:
  // Checks the index against the declared bounds and turns it into a zero-based offset. For bounds
  // 5..9, index 7 gives offset 2, and index 10 raises ERangeError.
  int Offset(TScriptContext& ctx) {
    const int64_t i = m_index->EvalInt(ctx);
    if (i < m_low || i > m_high) IndexError(ctx, Pos, i);
    return static_cast<int>(i - m_low);
  }
  TScriptExprPtr m_base, m_index;
  int64_t m_low, m_high;
  bool m_addressable;
};

class DynIndex final : public TScriptExpr {
 public:
  DynIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_base(std::move(base)), m_index(std::move(index)) {}
  // Every read goes through Address, so the bounds check is shared and no copy of the array is
  // made.
  TScriptValue Eval(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return *Address(ctx, &keep);
  }
  int64_t EvalInt(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return Address(ctx, &keep)->Int();
  }
  double EvalFloat(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return Address(ctx, &keep)->Float();
  }
  std::string EvalStr(TScriptContext& ctx) override {
    std::shared_ptr<void> keep;
    return Address(ctx, &keep)->Str();
  }
  TScriptObject* EvalObj(TScriptContext& ctx, TScriptObjectPtr& hold) override {
    std::shared_ptr<void> keep;
    hold = Address(ctx, &keep)->ObjPtr();
    return hold.get();
  }
  TScriptValue* Address(TScriptContext& ctx, std::shared_ptr<void>* keep) override {
    TScriptArrayPtr array;
    std::shared_ptr<void> outer;
    // An addressable base is read in place through outer, which keeps the base's storage alive
    // only during this lookup. Otherwise the base is evaluated to a temporary.
    if (TScriptValue* held = m_base->IsAddressable() ? m_base->Address(ctx, &outer) : nullptr) array = held->Arr();
    else array = m_base->Eval(ctx).Arr();
    const int64_t i = m_index->EvalInt(ctx);
    // Indices are zero-based and checked against the current size, so index 3 on a three-item
    // array raises. A nil array raises ERangeError just like an out-of-range index.
    if (!array || i < 0 || static_cast<size_t>(i) >= array->size()) IndexError(ctx, Pos, i);
    TScriptValue* item = &(*array)[static_cast<size_t>(i)];
    // keep takes over the array handle. The returned item pointer then stays valid while the
    // caller holds keep, even if the variable is reassigned.
    if (keep) *keep = std::move(array);
    return item;
  }
  bool IsAddressable() const override { return true; }

 private:
  TScriptExprPtr m_base, m_index;
};

class StrIndex final : public TScriptExpr {
 public:
  StrIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_base(std::move(base)), m_index(std::move(index)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    // The index first: evaluating it may change the string.
    const int64_t i = m_index->EvalInt(ctx);
    if (m_base->IsAddressable()) {
      std::shared_ptr<void> keep;
      const TScriptValue* s = m_base->Address(ctx, &keep);
      // A null base address reads as an empty string, so any index then raises ERangeError.
      return At(ctx, s ? s->Str() : std::string(), i);
    }
    return At(ctx, m_base->EvalStr(ctx), i);
  }
  // The character is returned as a one-character string built from its code.
  std::string EvalStr(TScriptContext& ctx) override { return std::string(1, static_cast<char>(EvalInt(ctx))); }

 private:
  int64_t At(TScriptContext& ctx, const std::string& s, int64_t i) const {
    // Strings are indexed from 1, and the byte is returned as unsigned, giving 0..255. So "abc"[2]
    // yields 98.
    if (i < 1 || static_cast<size_t>(i) > s.size()) IndexError(ctx, Pos, i);
    return static_cast<uint8_t>(s[static_cast<size_t>(i - 1)]);
  }
  TScriptExprPtr m_base, m_index;
};

class Length final : public TScriptExpr {
 public:
  Length(TScriptExprPtr e, const TScriptType* type, TScriptPos pos) : TScriptExpr(type, pos), m_e(std::move(e)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    // String length is the byte count of the string.
    const bool text = m_e->Type->Kind == stkString;
    // Addressable operands are measured in place, without copying the string or array. A null
    // address, a value not holding an array, or a nil array all give 0.
    if (m_e->IsAddressable()) {
      std::shared_ptr<void> keep;
      const TScriptValue* v = m_e->Address(ctx, &keep);
      if (!v) return 0;
      if (text) return static_cast<int64_t>(v->Str().size());
      auto* array = std::get_if<TScriptArrayPtr>(&v->V);
      return array && *array ? static_cast<int64_t>((*array)->size()) : 0;
    }
    if (text) return static_cast<int64_t>(m_e->EvalStr(ctx).size());
    TScriptArrayPtr array = m_e->Eval(ctx).Arr();
    return array ? static_cast<int64_t>(array->size()) : 0;
  }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
};

class Assigned final : public TScriptExpr {
 public:
  Assigned(TScriptExprPtr e, const TScriptType* type, TScriptPos pos) : TScriptExpr(type, pos), m_e(std::move(e)) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    // For class types, tests the object for nil; for any other type, tests the array handle for
    // null.
    if (m_e->Type->Kind == stkClass) {
      TScriptObjectPtr hold;
      return m_e->EvalObj(ctx, hold) != nullptr;
    }
    return m_e->Eval(ctx).Arr() != nullptr;
  }

 private:
  TScriptExprPtr m_e;
};

class OrdinalShift final : public TScriptExpr {
 public:
  OrdinalShift(TScriptExprPtr e, int delta, const TScriptType* type, TScriptPos pos)
      : TScriptExpr(type, pos), m_e(std::move(e)), m_delta(delta) {}
  TScriptValue Eval(TScriptContext& ctx) override { return EvalInt(ctx); }
  int64_t EvalInt(TScriptContext& ctx) override {
    // Adds m_delta, then fits the sum to the node's type. Integers wrap by kind, and chars keep
    // the low 8 bits, so 255 + 1 gives 0. Booleans with delta 0 are normalized to 0 or 1;
    // otherwise the raw sum is returned.
    const int64_t v = m_e->EvalInt(ctx) + m_delta;
    switch (Type->Kind) {
      case stkInteger: return WrapInteger(v, Type->IntKind);
      case stkChar: return static_cast<uint8_t>(v);
      case stkBoolean: return m_delta == 0 ? v != 0 : v;
      default: return v;
    }
  }
  double EvalFloat(TScriptContext& ctx) override { return static_cast<double>(EvalInt(ctx)); }
  bool IsConst() const override { return m_e->IsConst(); }

 private:
  TScriptExprPtr m_e;
  int m_delta;
};

class ArrayCopy final : public TScriptExpr {
 public:
  ArrayCopy(TScriptExprPtr array, TScriptExprPtr from, TScriptExprPtr count, TScriptPos pos)
      : TScriptExpr(array->Type, pos), m_array(std::move(array)), m_from(std::move(from)), m_count(std::move(count)) {}
  TScriptValue Eval(TScriptContext& ctx) override {
    // From is evaluated before count. From is clamped to 0..size and count to 0..size-from; an
    // absent from starts at 0, and an absent count takes the rest. For five items, from 3 and
    // count 10 copy items 3 and 4.
    TScriptArrayPtr source = m_array->Eval(ctx).Arr();
    const int64_t size = source ? static_cast<int64_t>(source->size()) : 0;
    int64_t from = m_from ? std::clamp<int64_t>(m_from->EvalInt(ctx), 0, size) : 0;
    int64_t count = m_count ? std::clamp<int64_t>(m_count->EvalInt(ctx), 0, size - from) : size - from;
    // An empty result is returned as a null array handle, not as an empty array.
    if (count <= 0) return TScriptArrayPtr();
    return TScriptArrayPtr(std::make_shared<TScriptArray>(source->begin() + from, source->begin() + from + count));
  }

 private:
  TScriptExprPtr m_array, m_from, m_count;
};

}  // namespace

TScriptExprPtr MakeLiteral(const TScriptType* type, TScriptValue value, TScriptPos pos) {
  return std::make_unique<Literal>(type, std::move(value), pos);
}

TScriptExprPtr MakeVariable(TScriptStorage storage, int slot, const TScriptType* type, TScriptPos pos) {
  // A storage value outside the three handled ones gives nullptr.
  switch (storage) {
    case ssGlobal: return std::make_unique<Variable<ssGlobal>>(slot, type, pos);
    case ssLocal: return std::make_unique<Variable<ssLocal>>(slot, type, pos);
    case ssRef: return std::make_unique<Variable<ssRef>>(slot, type, pos);
  }
  return nullptr;
}

TScriptExprPtr MakeConvert(TScriptExprPtr e, const TScriptType* target) {
  const TScriptType* source = e->Type;
  // The checks run in order and the first match wins. An identical type returns the node itself,
  // with no wrapper.
  if (source == target) return e;
  if (target->Kind == stkFloat && source->IsOrdinal()) return std::make_unique<IntToFloat>(std::move(e), target);
  if (target->Kind == stkString && source->Kind == stkChar) return std::make_unique<CharToStr>(std::move(e), target);
  // Integer targets need wrapping only when the source is another ordinal kind or a different
  // integer kind. Targets of kind sikInt64 never get a wrapper and fall through to Retyped.
  if (target->Kind == stkInteger && source->IsOrdinal() &&
      (source->Kind != stkInteger || source->IntKind != target->IntKind) && target->IntKind != sikInt64)
    return std::make_unique<IntWrap>(std::move(e), target);
  if (target->Kind == stkOpenArray && source->Kind == stkArray) return std::make_unique<ToOpenArray>(std::move(e), target);
  // Every other pair is only retyped, keeping the value and its addressability.
  return std::make_unique<Retyped>(std::move(e), target);
}

TScriptExprPtr MakeArith(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type) {
  // For float types, any operator other than plus, minus or times becomes division. For integer
  // types, any operator not listed below becomes xor.
  if (type->Kind == stkFloat) {
    switch (op) {
      case tkPlus: return std::make_unique<FloatArith<tkPlus>>(std::move(l), std::move(r), type);
      case tkMinus: return std::make_unique<FloatArith<tkMinus>>(std::move(l), std::move(r), type);
      case tkStar: return std::make_unique<FloatArith<tkStar>>(std::move(l), std::move(r), type);
      default: return std::make_unique<FloatArith<tkSlash>>(std::move(l), std::move(r), type);
    }
  }
  switch (op) {
    case tkPlus: return std::make_unique<IntArith<tkPlus>>(std::move(l), std::move(r), type);
    case tkMinus: return std::make_unique<IntArith<tkMinus>>(std::move(l), std::move(r), type);
    case tkStar: return std::make_unique<IntArith<tkStar>>(std::move(l), std::move(r), type);
    case kwDiv: return std::make_unique<IntArith<kwDiv>>(std::move(l), std::move(r), type);
    case kwMod: return std::make_unique<IntArith<kwMod>>(std::move(l), std::move(r), type);
    case kwShl: return std::make_unique<IntArith<kwShl>>(std::move(l), std::move(r), type);
    case kwShr: return std::make_unique<IntArith<kwShr>>(std::move(l), std::move(r), type);
    case kwAnd: return std::make_unique<IntArith<kwAnd>>(std::move(l), std::move(r), type);
    case kwOr: return std::make_unique<IntArith<kwOr>>(std::move(l), std::move(r), type);
    default: return std::make_unique<IntArith<kwXor>>(std::move(l), std::move(r), type);
  }
}

TScriptExprPtr MakeConcat(TScriptExprPtr l, TScriptExprPtr r, const TScriptType* stringType) {
  // Both operands are converted to the string type first, so a char operand becomes a
  // one-character string.
  return std::make_unique<Concat>(MakeConvert(std::move(l), stringType), MakeConvert(std::move(r), stringType),
                                  stringType);
}

TScriptExprPtr MakeSetOp(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* type) {
  return std::make_unique<SetOp>(op, std::move(l), std::move(r), type);
}

TScriptExprPtr MakeCompare(TScriptTok op, TScriptCompareKind kind, TScriptExprPtr l, TScriptExprPtr r,
                           const TScriptType* boolType) {
  return std::make_unique<Comparison>(op, kind, std::move(l), std::move(r), boolType);
}

TScriptExprPtr MakeLogic(TScriptTok op, TScriptExprPtr l, TScriptExprPtr r, const TScriptType* boolType) {
  return std::make_unique<Logic>(op, std::move(l), std::move(r), boolType);
}

TScriptExprPtr MakeNot(TScriptExprPtr e) { return std::make_unique<Not>(std::move(e)); }
TScriptExprPtr MakeNegate(TScriptExprPtr e) { return std::make_unique<Negate>(std::move(e)); }

TScriptExprPtr MakeIn(TScriptExprPtr element, TScriptExprPtr set, const TScriptType* boolType) {
  return std::make_unique<InSet>(std::move(element), std::move(set), boolType);
}

TScriptExprPtr MakeIsClass(TScriptExprPtr obj, const TScriptClass* cls, const TScriptType* boolType) {
  return std::make_unique<IsClass>(std::move(obj), cls, boolType);
}

TScriptExprPtr MakeAsClass(TScriptExprPtr obj, const TScriptClass* cls, TScriptPos pos) {
  return std::make_unique<AsClass>(std::move(obj), cls, pos);
}

TScriptExprPtr MakeSetCtor(std::vector<TScriptSetItem> items, const TScriptType* type, TScriptPos pos) {
  return std::make_unique<SetCtor>(std::move(items), type, pos);
}

TScriptExprPtr MakeArrayCtor(std::vector<TScriptExprPtr> items, const TScriptType* type, TScriptPos pos) {
  return std::make_unique<ArrayCtor>(std::move(items), type, pos);
}

TScriptExprPtr MakeField(TScriptExprPtr base, int index, const TScriptType* type, TScriptPos pos) {
  return std::make_unique<Field>(std::move(base), index, type, pos);
}

TScriptExprPtr MakeArrayIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* type, TScriptPos pos) {
  if (base->Type->Kind == stkArray) return std::make_unique<StaticIndex>(std::move(base), std::move(index), type, pos);
  return std::make_unique<DynIndex>(std::move(base), std::move(index), type, pos);
}

TScriptExprPtr MakeStrIndex(TScriptExprPtr base, TScriptExprPtr index, const TScriptType* charType, TScriptPos pos) {
  return std::make_unique<StrIndex>(std::move(base), std::move(index), charType, pos);
}

TScriptExprPtr MakeLength(TScriptExprPtr e, const TScriptType* intType, TScriptPos pos) {
  return std::make_unique<Length>(std::move(e), intType, pos);
}

TScriptExprPtr MakeAssigned(TScriptExprPtr e, const TScriptType* boolType, TScriptPos pos) {
  return std::make_unique<Assigned>(std::move(e), boolType, pos);
}

TScriptExprPtr MakeOrdinalShift(TScriptExprPtr e, int delta, const TScriptType* type, TScriptPos pos) {
  return std::make_unique<OrdinalShift>(std::move(e), delta, type, pos);
}

TScriptExprPtr MakeArrayCopy(TScriptExprPtr array, TScriptExprPtr from, TScriptExprPtr count, TScriptPos pos) {
  return std::make_unique<ArrayCopy>(std::move(array), std::move(from), std::move(count), pos);
}

TScriptValue EvalConstant(TScriptExpr& e, const TScriptLibrary& library) {
  // Evaluates in a fresh context in which only Library and Pos are set. ctx.Pos therefore starts
  // at the expression's own position.
  TScriptContext ctx;
  ctx.Library = &library;
  ctx.Pos = e.Pos;
  return e.Eval(ctx);
}
