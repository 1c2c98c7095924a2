// The compiler's designator part: names, members, indexes, calls and typecasts.
#include "scripting/ScriptCompiler.h"

// Identifiers, member accesses and index expressions go through name resolution, which can yield a
// type, routine, property, method group or string element rather than a value. Any other node is
// compiled as an ordinary expression, and the returned reference has only its position and
// expression set.
TScriptCompiler::TRef TScriptCompiler::Resolve(const TAstNode& ast) {
  switch (ast.Kind) {
    case akIdent: return ResolveName(ast);
    case akMember: return ResolveMember(ast);
    case akIndex: return ResolveIndex(ast);
    default: {
      TRef ref;
      ref.Pos = ast.Pos;
      ref.Expr = Expr(ast);
      return ref;
    }
  }
}

// The search order decides shadowing: open with-targets first, then scoped symbols, then magic
// built-ins, then library constants, types and native routines. A local symbol therefore hides a
// library name spelled the same way, and a with-target member hides both. A name found nowhere
// fails.
TScriptCompiler::TRef TScriptCompiler::ResolveName(const TAstNode& ast) {
  const std::string& name = ast.Text;
  TRef ref;
  ref.Name = name;
  ref.Pos = ast.Pos;
  if (m_state) {
    // Walking the with-targets in reverse makes the innermost with-statement win when two targets
    // share a member name.
    for (auto it = m_state->Withs.rbegin(); it != m_state->Withs.rend(); ++it) {
      const TScriptType* type = it->Type;
      // For a class, the name counts as a member if it is a property or has at least one method.
      // For any other type, only a field index of zero or more counts.
      const bool member = type->Kind == stkClass
                              ? type->Class->FindProperty(name) || !type->Class->FindMethods(name).empty()
                              : type->FieldIndex(name) >= 0;
      // The with-target's slot is read again as a variable and then resolved by MemberOf, exactly
      // like an explicit "target.name".
      if (member) return MemberOf(MakeVariable(it->Storage, it->Slot, type, ast.Pos), type, name, ast.Pos);
    }
  }
  if (const TSymbol* s = Lookup(name)) {
    switch (s->Kind) {
      case skVar:
        ref.Expr = MakeVariable(s->Storage, s->Slot, s->Type, ast.Pos);
        // ReadOnly travels with the reference so that Variable() can reject Inc, SetLength and
        // similar built-ins on a constant parameter.
        ref.ReadOnly = s->ReadOnly;
        return ref;
      case skConst: ref.Expr = MakeLiteral(s->Type, s->Value, ast.Pos); return ref;
      case skType:
        ref.Kind = rkType;
        ref.Type = s->Type;
        return ref;
      case skRoutine:
        ref.Kind = rkRoutine;
        ref.Routine = s->Routine;
        return ref;
    }
  }
  // Magic names are checked after user symbols, so a user routine with the same name hides the
  // built-in. The name is lowercased because IsMagic's table holds only lowercase names.
  if (IsMagic(LowerName(name))) {
    ref.Kind = rkMagic;
    return ref;
  }
  if (const TScriptConstant* c = m_lib.FindConstant(name)) {
    ref.Expr = MakeLiteral(c->Type, c->Value, ast.Pos);
    return ref;
  }
  if (const TScriptType* t = m_lib.FindType(name)) {
    ref.Kind = rkType;
    ref.Type = t;
    return ref;
  }
  if (const auto* natives = m_lib.FindRoutines(name)) {
    ref.Kind = rkNatives;
    ref.Natives = natives;
    return ref;
  }
  Fail(ast.Pos, "Unknown identifier '" + name + "'");
}

// A left side that names a type accepts only "Class.Method" and "Enum.Value". Any other left side
// is turned into a value first, so "GetObj.Field" calls GetObj, and then the member is looked up
// on that value's type.
TScriptCompiler::TRef TScriptCompiler::ResolveMember(const TAstNode& ast) {
  TRef base = Resolve(*ast.Kids[0]);
  if (base.Kind == rkType) {
    const TScriptType* type = base.Type;
    if (type->Kind == stkClass) {
      TRef ref;
      // This method reference carries no Expr. Call uses that to tell a call through the class
      // from a call on an object.
      ref.Kind = rkMethod;
      ref.Name = ast.Text;
      ref.Pos = ast.Pos;
      ref.Class = type->Class;
      ref.Methods = type->Class->FindMethods(ast.Text);
      if (ref.Methods.empty()) Fail(ast.Pos, "Unknown identifier '" + ast.Text + "'");
      return ref;
    }
    // An enum value becomes a literal equal to its position in EnumNames. For names (Red, Green,
    // Blue), "T.Green" becomes literal 1 of type T.
    if (type->Kind == stkEnum)
      for (size_t i = 0; i < type->EnumNames.size(); ++i)
        if (SameName(type->EnumNames[i], ast.Text)) {
          TRef ref;
          ref.Pos = ast.Pos;
          ref.Expr = MakeLiteral(type, static_cast<int64_t>(i), ast.Pos);
          return ref;
        }
    Fail(ast.Pos, "Unknown identifier '" + ast.Text + "'");
  }
  TScriptExprPtr object = ToValue(std::move(base));
  const TScriptType* type = object->Type;
  return MemberOf(std::move(object), type, ast.Text, ast.Pos);
}

// A record yields a field access on the object. A class yields either a property reference or a
// method group, with the object kept in Expr for the later getter, setter or call. A property wins
// over methods of the same name, and any other type fails.
TScriptCompiler::TRef TScriptCompiler::MemberOf(TScriptExprPtr object, const TScriptType* type,
                                                const std::string& name, TScriptPos pos) {
  TRef ref;
  ref.Name = name;
  ref.Pos = pos;
  if (type->Kind == stkRecord) {
    const int index = type->FieldIndex(name);
    if (index < 0) Fail(pos, "Unknown identifier '" + name + "'");
    ref.Expr = MakeField(std::move(object), index, type->Fields[static_cast<size_t>(index)].Type, pos);
    return ref;
  }
  if (type->Kind == stkClass) {
    if (const TScriptProperty* prop = type->Class->FindProperty(name)) {
      ref.Kind = rkProperty;
      ref.Expr = std::move(object);
      ref.Property = prop;
      return ref;
    }
    ref.Methods = type->Class->FindMethods(name);
    if (ref.Methods.empty()) Fail(pos, "Unknown identifier '" + name + "' in " + type->DisplayName());
    ref.Kind = rkMethod;
    ref.Expr = std::move(object);
    return ref;
  }
  Fail(pos, "Record, object or class type required");
}

// Each index in "a[i, j]" is applied in turn, so it means "a[i][j]". An indexed property that is
// not yet indexed takes all of the bracket's arguments at once instead.
TScriptCompiler::TRef TScriptCompiler::ResolveIndex(const TAstNode& ast) {
  TRef base = Resolve(*ast.Kids[0]);
  std::vector<const TAstNode*> indexes;
  for (size_t i = 1; i < ast.Kids.size(); ++i) indexes.push_back(ast.Kids[i].get());
  // PropertyIndexed keeps the property's parameters from binding twice. In "p[1][2]", only "[1]"
  // binds here. The outer bracket then sees an indexed property, reads it through ToValue and
  // indexes the result with 2.
  if (base.Kind == rkProperty && !base.Property->Index.empty() && !base.PropertyIndexed) {
    TScriptSignature sig;
    sig.Params = base.Property->Index;
    base.PropertyIndex = BindArgs(sig, CompileArgs(indexes, &sig), ast.Pos, base.Property->Name);
    base.PropertyIndexed = true;
    return base;
  }
  TScriptExprPtr value = ToValue(std::move(base));
  for (size_t i = 0; i < indexes.size(); ++i) {
    const TAstNode& index = *indexes[i];
    const TScriptType* type = value->Type;
    const bool last = i + 1 == indexes.size();
    // A string index in the last position stays an rkStrElem reference, so "s[i] := c" can target
    // it. A string index that another index follows is read at once as a Char.
    if (type->Kind == stkString) {
      TScriptExprPtr position = ExprOf(index, m_lib.Integer());
      if (last) {
        TRef ref;
        ref.Kind = rkStrElem;
        ref.Pos = ast.Pos;
        ref.Expr = std::move(value);
        ref.Index = std::move(position);
        return ref;
      }
      value = MakeStrIndex(std::move(value), std::move(position), m_lib.Char(), index.Pos);
    } else if (type->Kind == stkArray) {
      TScriptExprPtr position = Expr(index);
      // A static array's position is not converted; it must be ordinal-compatible with the
      // declared index type. An enum-indexed array therefore rejects an Integer position.
      if (!OrdinalCompatible(position->Type, type->Index))
        Fail(index.Pos, "Incompatible types: '" + type->Index->DisplayName() + "' and '" +
                            position->Type->DisplayName() + "'");
      value = MakeArrayIndex(std::move(value), std::move(position), type->Element, index.Pos);
    } else if (type->Kind == stkDynArray || type->Kind == stkOpenArray) {
      // Dynamic and open arrays take any index that coerces to Int64.
      value = MakeArrayIndex(std::move(value), ExprOf(index, m_lib.Int64()), type->Element, index.Pos);
    } else if (type->Kind == stkClass && type->Class->DefaultProperty()) {
      TRef ref;
      ref.Kind = rkProperty;
      ref.Pos = ast.Pos;
      ref.Property = type->Class->DefaultProperty();
      ref.Expr = std::move(value);
      TScriptSignature sig;
      sig.Params = ref.Property->Index;
      std::vector<const TAstNode*> rest(indexes.begin() + static_cast<long>(i), indexes.end());
      ref.PropertyIndex = BindArgs(sig, CompileArgs(rest, &sig), ast.Pos, ref.Property->Name);
      ref.PropertyIndexed = true;
      return ref;
    } else {
      Fail(index.Pos, "Array type required");
    }
  }
  TRef ref;
  ref.Pos = ast.Pos;
  ref.Expr = std::move(value);
  return ref;
}

// A reference becomes a readable expression here. Types are rejected, and properties need their
// index bound and a getter. String elements become Char reads, and routines, natives, methods and
// magic built-ins are called with no arguments, so a bare function name becomes a call.
TScriptExprPtr TScriptCompiler::ToValue(TRef ref) {
  switch (ref.Kind) {
    case rkValue: return std::move(ref.Expr);
    case rkType: Fail(ref.Pos, "Expression expected, but '" + ref.Type->DisplayName() + "' is a type");
    case rkProperty:
      // The index check comes before the getter check, so an indexed property used without an
      // index reports the missing index first.
      if (!ref.Property->Index.empty() && !ref.PropertyIndexed) Fail(ref.Pos, "Index expected for '" + ref.Property->Name + "'");
      if (!ref.Property->Get) Fail(ref.Pos, "Cannot read the property '" + ref.Property->Name + "'");
      return MakePropGet(std::move(ref.Expr), ref.Property, std::move(ref.PropertyIndex), ref.Pos);
    case rkStrElem: return MakeStrIndex(std::move(ref.Expr), std::move(ref.Index), m_lib.Char(), ref.Pos);
    default: {
      const TScriptPos pos = ref.Pos;
      TCallResult result = Call(std::move(ref), {}, pos, false);
      if (!result.Expr) Fail(pos, "The procedure has no value: a function is expected here");
      return std::move(result.Expr);
    }
  }
}

// Each argument is compiled with its parameter's type as a hint, so "[...]" becomes a set or an
// array constructor as the parameter needs. Arguments past the parameter list, or with no
// signature, get no hint. Coercion happens later, in BindArgs.
std::vector<TScriptExprPtr> TScriptCompiler::CompileArgs(const std::vector<const TAstNode*>& args,
                                                         const TScriptSignature* sig) {
  std::vector<TScriptExprPtr> out;
  for (size_t i = 0; i < args.size(); ++i) {
    const TScriptType* hint = sig && i < sig->Params.size() ? sig->Params[i].Type : nullptr;
    out.push_back(Expr(*args[i], hint));
  }
  return out;
}

// An overload's fit is rated here. The score is -1 if the argument count lies outside
// RequiredCount..Params.size() or if any argument fails. Otherwise it adds 2 per exact or
// by-reference match and 1 per assignable conversion, so two exact matches (4) beat one exact
// match plus one conversion (3).
int TScriptCompiler::Score(const TScriptSignature& sig, const std::vector<TScriptExprPtr>& args) const {
  if (args.size() > sig.Params.size() || static_cast<int>(args.size()) < sig.RequiredCount()) return -1;
  int score = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const TScriptParam& p = sig.Params[i];
    const TScriptType* t = args[i]->Type;
    if (p.ByRef()) {
      if (!args[i]->IsAddressable() || !VarCompatible(p.Type, t)) return -1;
      score += 2;
    } else if (SameType(p.Type, t)) {
      score += 2;
    } else if (Assignable(p.Type, t)) {
      score += 1;
    } else {
      return -1;
    }
  }
  return score;
}

// One bound argument is produced per formal parameter, after the count is checked. Missing
// trailing arguments become literals of the parameter's Default. Var arguments pass through
// unchanged once they prove addressable and var-compatible, and value arguments are coerced to the
// parameter type.
TScriptArgs TScriptCompiler::BindArgs(const TScriptSignature& sig, std::vector<TScriptExprPtr> args, TScriptPos pos,
                                      const std::string& name) {
  if (args.size() > sig.Params.size()) Fail(pos, "Too many actual parameters for '" + name + "'");
  if (static_cast<int>(args.size()) < sig.RequiredCount()) Fail(pos, "Not enough actual parameters for '" + name + "'");
  TScriptArgs bound;
  for (size_t i = 0; i < sig.Params.size(); ++i) {
    const TScriptParam& p = sig.Params[i];
    TScriptArg arg;
    arg.ByRef = p.ByRef();
    if (i >= args.size()) {
      arg.Expr = MakeLiteral(p.Type, p.Default, pos);
    } else if (p.ByRef()) {
      if (!args[i]->IsAddressable()) Fail(args[i]->Pos, "Variable required for the var parameter '" + p.Name + "'");
      if (!VarCompatible(p.Type, args[i]->Type))
        Fail(args[i]->Pos, "Types of actual and formal var parameters must be identical: '" + p.Type->DisplayName() +
                               "' and '" + args[i]->Type->DisplayName() + "'");
      arg.Expr = std::move(args[i]);
    } else {
      arg.Expr = Coerce(std::move(args[i]), p.Type);
    }
    bound.push_back(std::move(arg));
  }
  return bound;
}

// A reference plus argument nodes becomes an expression for a function, or an expression statement
// for a procedure. The statement flag matters only to magic built-ins.
TScriptCompiler::TCallResult TScriptCompiler::Call(TRef callee, const std::vector<const TAstNode*>& args,
                                                   TScriptPos pos, bool statement) {
  TCallResult result;
  // A procedure call is typed Void and wrapped as a statement, which leaves result.Expr empty.
  // Callers that need a value check for that and fail.
  auto finish = [&](TScriptExprPtr call, bool function) {
    if (function) result.Expr = std::move(call);
    else result.Stmt = MakeExprStmt(std::move(call), pos);
  };
  switch (callee.Kind) {
    case rkRoutine: {
      TScriptRoutine* r = callee.Routine;
      TScriptArgs bound = BindArgs(r->Sig, CompileArgs(args, &r->Sig), pos, r->Name);
      finish(MakeUserCall(r, std::move(bound), r->Sig.Result ? r->Sig.Result : m_lib.Void(), pos), r->Sig.Result);
      return result;
    }
    case rkNatives:
    case rkMethod: {
      std::vector<const TScriptSignature*> sigs;
      std::vector<const TScriptNative*> fns;
      if (callee.Kind == rkNatives) {
        for (const auto& n : *callee.Natives) {
          sigs.push_back(&n.Sig);
          fns.push_back(&n.Fn);
        }
      } else {
        for (const TScriptMethod* m : callee.Methods) {
          sigs.push_back(&m->Sig);
          fns.push_back(&m->Fn);
        }
      }
      // A hint is given only when there is a single candidate, because overloads may disagree
      // about a parameter's type.
      std::vector<TScriptExprPtr> compiled = CompileArgs(args, sigs.size() == 1 ? sigs[0] : nullptr);
      size_t best = 0;
      int bestScore = -1;
      // The strict comparison keeps the first of several equally scored overloads. With a single
      // candidate, a score of -1 is not reported here; BindArgs then gives the precise count or
      // type error.
      for (size_t i = 0; i < sigs.size(); ++i) {
        const int score = Score(*sigs[i], compiled);
        if (score > bestScore) {
          bestScore = score;
          best = i;
        }
      }
      if (bestScore < 0 && sigs.size() > 1) Fail(pos, "There is no overloaded version of '" + callee.Name + "' for these arguments");
      const TScriptSignature& sig = *sigs[best];
      TScriptArgs bound = BindArgs(sig, std::move(compiled), pos, callee.Name);
      const TScriptType* type = sig.Result ? sig.Result : m_lib.Void();
      TScriptExprPtr self;
      if (callee.Kind == rkMethod) {
        const TScriptMethod* method = callee.Methods[best];
        // A constructor must be reached through the class, not an object, and its call is typed as
        // the class itself. Other methods need an object. Self stays empty for natives and
        // constructors.
        if (method->Constructor) {
          if (callee.Expr) Fail(pos, "A constructor is called on a class: " + callee.Name);
          type = callee.Class->Type();
        } else if (!callee.Expr) {
          Fail(pos, "'" + callee.Name + "' needs an object");
        }
        self = std::move(callee.Expr);
      }
      finish(MakeNativeCall(fns[best], std::move(self), std::move(bound), type, pos), sig.Result != nullptr);
      return result;
    }
    // Magic built-ins receive the unparsed argument nodes, since some of them need a variable or a
    // type rather than a value.
    case rkMagic: return Magic(LowerName(callee.Name), args, pos, statement);
    case rkType:
      result.Expr = Typecast(callee.Type, args, pos);
      return result;
    default: break;
  }
  // This path is reached by rkValue, rkProperty, rkStrElem and rkType references. Of these, only a
  // plain value with an empty argument list passes through unchanged.
  if (args.empty() && callee.Kind == rkValue) {
    result.Expr = std::move(callee.Expr);
    return result;
  }
  Fail(pos, "Procedure or function expected");
}

// An ordinal-to-ordinal cast keeps the value through a zero shift, so "Char(65)" retypes 65.
// Numeric-to-Float and string-like-to-String casts convert. A class or nil becomes a class the
// same way as the "as" operator, and identical types pass through. Fold is applied only to the
// first three cases.
TScriptExprPtr TScriptCompiler::Typecast(const TScriptType* target, const std::vector<const TAstNode*>& args,
                                         TScriptPos pos) {
  if (args.size() != 1) Fail(pos, "Invalid typecast");
  // Compiling with the target as a hint lets a "[...]" operand take the target's type.
  TScriptExprPtr e = Expr(*args[0], target);
  const TScriptType* source = e->Type;
  if (target->IsOrdinal() && source->IsOrdinal()) return Fold(MakeOrdinalShift(std::move(e), 0, target, pos));
  if (target->Kind == stkFloat && source->IsNumeric()) return Fold(MakeConvert(std::move(e), target));
  if (target->Kind == stkString && source->IsStringLike()) return Fold(MakeConvert(std::move(e), target));
  if (target->Kind == stkClass && (source->Kind == stkClass || source->Kind == stkNil))
    return MakeAsClass(std::move(e), target->Class, pos);
  if (SameType(target, source)) return MakeConvert(std::move(e), target);
  Fail(pos, "Invalid typecast from '" + source->DisplayName() + "' to '" + target->DisplayName() + "'");
}
