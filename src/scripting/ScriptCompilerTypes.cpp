// The compiler's type part: declared types, compatibility, conversions and constants.
#include "scripting/ScriptCompiler.h"

#include <algorithm>

namespace {

// Every variable of a static array holds all its items, in every call of its routine.
constexpr int64_t MaxStaticItems = 1 << 20;

// How many values a variable of the type holds (saturating at the limit).
int64_t ItemCount(const TScriptType* type) {
  // The element count is High-Low+1 times the element's count, saturating at MaxStaticItems+1. For
  // example, [1..1000] of [1..2000] gives 1000 > 1048576/2000 (524), so it returns 1048577.
  if (type->Kind == stkArray) {
    const int64_t count = type->High - type->Low + 1;
    const int64_t each = ItemCount(type->Element);
    return count > MaxStaticItems / std::max<int64_t>(each, 1) ? MaxStaticItems + 1 : count * each;
  }
  if (type->Kind == stkRecord) {
    // A record counts 1 plus each field's count, capped at the same limit. An empty record counts
    // 1.
    int64_t total = 1;
    for (const auto& field : type->Fields) total = std::min(total + ItemCount(field.Type), MaxStaticItems + 1);
    return total;
  }
  return 1;
}

}  // namespace

// m_prog.Types owns every created type. Each type lives in its own heap block, so the returned
// pointer survives later growth of the vector.
const TScriptType* TScriptCompiler::Own(std::unique_ptr<TScriptType> type) {
  m_prog.Types.push_back(std::move(type));
  return m_prog.Types.back().get();
}

const TScriptType* TScriptCompiler::NamedType(const TAstNode& typeNode) {
  // Script symbols are searched before the library, so a script name shadows a library type. A
  // script name that is not a type fails instead of falling through.
  if (const TSymbol* s = Lookup(typeNode.Text)) {
    if (s->Kind == skType) return s->Type;
    Fail(typeNode.Pos, "'" + typeNode.Text + "' is not a type");
  }
  if (const TScriptType* t = m_lib.FindType(typeNode.Text)) return t;
  Fail(typeNode.Pos, "Unknown type '" + typeNode.Text + "'");
}

// A null element yields the library's empty-set type. Results are cached per element, so equal
// requests return the same pointer.
const TScriptType* TScriptCompiler::SetOf(const TScriptType* element, TScriptPos pos) {
  if (!element) return m_lib.EmptySet();
  if (!element->IsOrdinal()) Fail(pos, "Ordinal type required");
  if (element->Low < 0 || element->High > 255)
    Fail(pos, "Sets may only have ordinal elements from 0 to 255");
  auto found = m_setOf.find(element);
  if (found != m_setOf.end()) return found->second;
  auto set = std::make_unique<TScriptType>();
  set->Kind = stkSet;
  set->Element = element;
  const TScriptType* made = Own(std::move(set));
  m_setOf[element] = made;
  return made;
}

// Builds a new type on every call, without caching. SameType still matches two of them by element.
const TScriptType* TScriptCompiler::DynArrayOf(const TScriptType* element) {
  auto array = std::make_unique<TScriptType>();
  array->Kind = stkDynArray;
  array->Element = element;
  return Own(std::move(array));
}

// parameter matters only for bound-less array types and ARRAY OF CONST.
const TScriptType* TScriptCompiler::ResolveType(const TAstNode& typeNode, bool parameter) {
  switch (typeNode.Kind) {
    case akTypeName: return NamedType(typeNode);
    case akEnumType: {
      auto type = std::make_unique<TScriptType>();
      type->Kind = stkEnum;
      type->EnumNames = typeNode.Names;
      // High is the count minus one. Each name is defined as a constant of the new type with its
      // position as value, so (red, green, blue) gives 0, 1, 2 and High 2.
      type->High = static_cast<int64_t>(typeNode.Names.size()) - 1;
      const TScriptType* made = Own(std::move(type));
      for (size_t i = 0; i < typeNode.Names.size(); ++i) {
        TSymbol s;
        s.Kind = skConst;
        s.Type = made;
        s.Value = static_cast<int64_t>(i);
        Define(typeNode.Names[i], std::move(s), typeNode.NamePos[i], m_state->Main);
      }
      return made;
    }
    case akSetType: {
      // Builds its own set type rather than going through SetOf, but applies the same ordinal and
      // 0..255 checks.
      const TScriptType* element = ResolveType(*typeNode.Kids[0], false);
      auto set = std::make_unique<TScriptType>();
      set->Kind = stkSet;
      set->Element = element;
      if (!element->IsOrdinal()) Fail(typeNode.Kids[0]->Pos, "Ordinal type required");
      if (element->Low < 0 || element->High > 255)
        Fail(typeNode.Kids[0]->Pos, "Sets may only have ordinal elements from 0 to 255");
      return Own(std::move(set));
    }
    case akArrayType: {
      // The element type is the last kid and the index types come before it. A single kid means a
      // dynamic array, or an open array for a parameter.
      const TScriptType* item = ResolveType(*typeNode.Kids.back(), false);
      if (typeNode.Kids.size() == 1) {
        if (!parameter) return DynArrayOf(item);
        auto open = std::make_unique<TScriptType>();
        open->Kind = stkOpenArray;
        open->Element = item;
        return Own(std::move(open));
      }
      // Wraps from the last index inward. For example, [1..3, 0..9] of T first builds [0..9] of T,
      // then [1..3] of that. The count is checked before the product, and ItemCount saturates at
      // 2^20+1, so the product stays near 2^40 and fits int64.
      for (size_t i = typeNode.Kids.size() - 1; i-- > 0;) {
        const TScriptType* index = ResolveType(*typeNode.Kids[i], false);
        if (!index->IsOrdinal()) Fail(typeNode.Kids[i]->Pos, "Ordinal type required");
        if (index->High < index->Low || index->High - index->Low + 1 > MaxStaticItems ||
            (index->High - index->Low + 1) * ItemCount(item) > MaxStaticItems)
          Fail(typeNode.Kids[i]->Pos, "Array is too large");
        auto array = std::make_unique<TScriptType>();
        array->Kind = stkArray;
        array->Element = item;
        array->Index = index;
        array->Low = index->Low;
        array->High = index->High;
        item = Own(std::move(array));
      }
      return item;
    }
    case akConstArrayType:
      if (!parameter) Fail(typeNode.Pos, "ARRAY OF CONST is only allowed for parameters");
      return m_lib.ConstArray();
    case akRecordType: {
      auto record = std::make_unique<TScriptType>();
      record->Kind = stkRecord;
      // Fields are kept in source order. A repeated name fails, and the total count is limited
      // like arrays.
      for (const auto& field : typeNode.Kids) {
        const TScriptType* type = ResolveType(*field->Kids[0], false);
        for (size_t i = 0; i < field->Names.size(); ++i) {
          if (record->FieldIndex(field->Names[i]) >= 0)
            Fail(field->NamePos[i], "Duplicate identifier '" + field->Names[i] + "'");
          record->Fields.push_back({field->Names[i], type});
        }
      }
      if (ItemCount(record.get()) > MaxStaticItems) Fail(typeNode.Pos, "Record is too large");
      return Own(std::move(record));
    }
    case akSubrange: {
      const TScriptType* lowType = nullptr;
      const TScriptType* highType = nullptr;
      const int64_t low = ConstantOrdinal(*typeNode.Kids[0], &lowType);
      const int64_t high = ConstantOrdinal(*typeNode.Kids[1], &highType);
      if (!OrdinalCompatible(lowType, highType)) Fail(typeNode.Kids[1]->Pos, "Incompatible types in subrange");
      if (high < low) Fail(typeNode.Kids[1]->Pos, "Lower bound greater than upper bound");
      auto range = std::make_unique<TScriptType>();
      const TScriptType* base = lowType->Base;
      range->Kind = base->Kind;
      // An integer subrange within 0..255 becomes sikByte, one reaching past int32 becomes
      // sikInt64, and any other becomes sikInteger. For example, 1..10 gives sikByte and -1..10
      // gives sikInteger. Other kinds keep their base's IntKind.
      range->IntKind = base->Kind == stkInteger ? (low >= 0 && high <= 255 ? sikByte : sikInteger) : base->IntKind;
      if (base->Kind == stkInteger && (low < INT32_MIN || high > INT32_MAX)) range->IntKind = sikInt64;
      range->EnumNames = base->EnumNames;
      range->Low = low;
      range->High = high;
      const TScriptType* made = Own(std::move(range));
      // Base is set through a const_cast because Own returns const. Integer subranges share
      // Integer's Base, and other kinds use the lower bound's Base.
      const_cast<TScriptType*>(made)->Base = base->Kind == stkInteger ? m_lib.Integer()->Base : base;
      return made;
    }
    default: Fail(typeNode.Pos, "Type expected");
  }
}

bool TScriptCompiler::OrdinalCompatible(const TScriptType* a, const TScriptType* b) {
  // Only Kind is compared, so integers of different IntKind are compatible. Enums must also share
  // a Base.
  if (!a || !b || !a->IsOrdinal() || !b->IsOrdinal() || a->Kind != b->Kind) return false;
  return a->Kind != stkEnum || a->Base == b->Base;
}

// Stricter than OrdinalCompatible: integers need equal IntKind. A set with a null element, the
// empty set, matches any set. Records, static arrays and classes match only by identity.
bool TScriptCompiler::SameType(const TScriptType* a, const TScriptType* b) {
  if (a == b) return true;
  if (!a || !b || a->Kind != b->Kind) return false;
  switch (a->Kind) {
    case stkDynArray:
    case stkOpenArray: return SameType(a->Element, b->Element);
    case stkSet: return !a->Element || !b->Element || OrdinalCompatible(a->Element, b->Element);
    case stkInteger: return a->IntKind == b->IntKind;
    case stkChar:
    case stkBoolean:
    case stkFloat:
    case stkString: return true;
    case stkEnum: return a->Base == b->Base;
    default: return false;
  }
}

// Integer accepts only integers, while Float takes integers too. Records and static arrays need
// the identical type object. Classes accept nil or any descendant.
bool TScriptCompiler::Assignable(const TScriptType* target, const TScriptType* source) {
  switch (target->Kind) {
    case stkInteger: return source->Kind == stkInteger;
    case stkFloat: return source->Kind == stkInteger || source->Kind == stkFloat;
    case stkString: return source->IsStringLike();
    case stkChar:
    case stkBoolean:
    case stkEnum: return OrdinalCompatible(target, source);
    case stkSet: return source->Kind == stkSet && SameType(target, source);
    case stkRecord:
    case stkArray: return source == target;
    case stkDynArray: return source->Kind == stkNil || (source->Kind == stkDynArray && SameType(target, source));
    case stkOpenArray:
      return source->Kind == stkNil ||
             (source->IsArray() && source->Kind != stkConstArray && SameType(target->Element, source->Element));
    case stkConstArray: return source->Kind == stkConstArray;
    case stkClass:
      return source->Kind == stkNil || (source->Kind == stkClass && source->Class->InheritsFrom(target->Class));
    default: return false;
  }
}

// A var parameter of class type needs the exact class, not a descendant. An open-array var
// parameter takes only dynamic arrays.
bool TScriptCompiler::VarCompatible(const TScriptType* param, const TScriptType* arg) {
  if (param->Kind == stkOpenArray) return arg->Kind == stkDynArray && SameType(param->Element, arg->Element);
  if (param->Kind == stkClass) return arg->Kind == stkClass && arg->Class == param->Class;
  return SameType(param, arg) || (param->Kind == stkSet && arg->Kind == stkSet && SameType(param, arg));
}

// Conversion is wrapped and folded. When quiet, a mismatch returns null instead of failing.
TScriptExprPtr TScriptCompiler::Coerce(TScriptExprPtr e, const TScriptType* target, bool quiet) {
  const TScriptType* source = e->Type;
  if (Assignable(target, source)) return Fold(MakeConvert(std::move(e), target));
  if (quiet) return nullptr;
  Fail(e->Pos, "Incompatible types: '" + target->DisplayName() + "' and '" + source->DisplayName() + "'");
}

// Evaluates a constant expression at compile time. An exception raised during evaluation becomes a
// compile error, carrying its message when the object is a TScriptExceptionObject.
TScriptExprPtr TScriptCompiler::Fold(TScriptExprPtr e) {
  if (!e->IsConst()) return e;
  try {
    TScriptValue v = EvalConstant(*e, m_lib);
    return MakeLiteral(e->Type, std::move(v), e->Pos);
  } catch (const TScriptException& ex) {
    auto* error = dynamic_cast<TScriptExceptionObject*>(ex.Object.get());
    Fail(e->Pos, error ? error->Message : "Invalid constant expression");
  }
}

TScriptValue TScriptCompiler::ConstantValue(const TAstNode& ast, const TScriptType* hint, const TScriptType** type) {
  // The hint guides compilation and is then enforced by Coerce. The type reported is therefore the
  // converted one.
  TScriptExprPtr e = Expr(ast, hint);
  if (hint) e = Coerce(std::move(e), hint);
  if (!e->IsConst()) Fail(ast.Pos, "Constant expression expected");
  if (type) *type = e->Type;
  try {
    return EvalConstant(*e, m_lib);
  } catch (const TScriptException& ex) {
    auto* error = dynamic_cast<TScriptExceptionObject*>(ex.Object.get());
    Fail(ast.Pos, error ? error->Message : "Invalid constant expression");
  }
}

int64_t TScriptCompiler::ConstantOrdinal(const TAstNode& ast, const TScriptType** type) {
  const TScriptType* t = nullptr;
  // No hint is given, so the reported type is the expression's own.
  TScriptValue v = ConstantValue(ast, nullptr, &t);
  if (!t->IsOrdinal()) Fail(ast.Pos, "Ordinal type required");
  if (type) *type = t;
  return v.Int();
}
