/*
 * Builds a TAstNode tree from script source by recursive descent over the token vector that
 * ScriptTokenize produces up front. A Parser holds the tokens, a cursor into them and a recursion
 * counter. Program reads a whole script and HostDeclaration reads one routine or property heading;
 * the two free functions at the end create a Parser for one of these calls. Each grammar method
 * consumes its tokens through Accept, Expect and Take and returns an owned node, and the first
 * mismatch throws EScriptCompileError at the current token. Nesting is bounded twice: DepthGuard
 * limits the parser's own recursion, and Checked refuses any node whose Depth exceeds
 * MaxScriptNesting.
 */
#include "scripting/ScriptParser.h"

#include <utility>

namespace {

// Used once per source text. The cursor only moves forward, except for the single backtrack in
// TypedConstant.
class Parser {
 public:
  // Peek and Take assume the token vector is not empty, and they treat its last token as the one
  // that every read past the end returns.
  explicit Parser(std::string_view source) : m_toks(ScriptTokenize(source)) {}

  // The program name and the uses list are read only to be skipped: none of it reaches the tree.
  TAstPtr Program() {
    auto prog = Node(akProgram);
    if (Accept(kwProgram)) {
      ExpectIdent();
      Expect(tkSemi);
    }
    if (Accept(kwUses)) {
      do ExpectIdent();
      while (Accept(tkComma));
      Expect(tkSemi);
    }
    Declarations(*prog, true);
    // Checked here so that the error reads "BEGIN expected" instead of the generic text that
    // Expect inside Compound would give.
    if (Kind() != kwBegin) Fail("BEGIN expected");
    prog->Add(Compound());
    Expect(tkDot);
    return prog;
  }

  // For "property Lines[Index: Integer]: string" this gives an akRoutine with Text "Lines" and Int
  // RoutineProperty|RoutineFunction, holding an akParams node with one akParam and then an
  // akTypeName. Other text must be a procedure or function heading. A trailing ';' is optional,
  // and nothing may follow it.
  TAstPtr HostDeclaration() {
    TAstPtr decl;
    // "property" is an ordinary identifier token, so it is matched by name and not by keyword
    // kind.
    if (Kind() == tkIdent && SameName(Tok().Text, "property")) {
      Take();
      decl = Node(akRoutine);
      decl->Int = RoutineProperty | RoutineFunction;
      decl->Text = ExpectIdent();
      auto params = Node(akParams);
      if (Accept(tkLBracket)) {
        ParamGroups(*params, tkRBracket);
        Expect(tkRBracket);
      }
      decl->Add(std::move(params));
      Expect(tkColon);
      decl->Add(TypeSpec());
    } else {
      decl = RoutineHeading();
    }
    Accept(tkSemi);
    if (Kind() != tkEOF) Fail("End of declaration expected");
    return decl;
  }

 private:
  // --- tokens ---
  const TScriptToken& Tok() const { return m_toks[m_i]; }
  // Past the end this returns the last token, so a lookahead never indexes outside the vector.
  const TScriptToken& Peek(size_t ahead) const {
    size_t k = m_i + ahead;
    return k < m_toks.size() ? m_toks[k] : m_toks.back();
  }
  TScriptTok Kind() const { return Tok().Kind; }
  // The cursor stops on the last token, so Tok() stays valid after any number of Takes at the end.
  const TScriptToken& Take() {
    const TScriptToken& t = m_toks[m_i];
    if (m_i + 1 < m_toks.size()) ++m_i;
    return t;
  }
  bool Accept(TScriptTok kind) {
    if (Kind() != kind) return false;
    Take();
    return true;
  }
  // The error carries the position of the current token, which is the token that failed to match.
  [[noreturn]] void Fail(const std::string& text) const { throw EScriptCompileError(Tok().Pos, text); }
  void Expect(TScriptTok kind) {
    if (!Accept(kind)) Fail(ScriptTokenText(kind) + " expected");
  }
  std::string ExpectIdent() {
    if (Kind() != tkIdent) Fail("Identifier expected");
    return Take().Text;
  }
  bool AtIdent(const char* word) const { return Kind() == tkIdent && SameName(Tok().Text, word); }
  // The node takes the current token's position, so callers create it before Take to anchor it at
  // the construct's first token.
  TAstPtr Node(TAstKind kind) const { return std::make_unique<TAstNode>(kind, Tok().Pos); }
  TAstPtr Node(TAstKind kind, TScriptPos pos) const { return std::make_unique<TAstNode>(kind, pos); }
  TAstPtr Checked(TAstPtr node) const {
    if (node->Depth > MaxScriptNesting) throw EScriptCompileError(node->Pos, "Expression or statement nested too deeply");
    return node;
  }

  // Counts the parser methods that are active on the stack. The destructor undoes the count when
  // the scope ends, including when a later Fail unwinds through it.
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : m_p(p) {
      if (++m_p.m_depth > MaxScriptNesting) m_p.Fail("Expression or statement nested too deeply");
    }
    ~DepthGuard() { --m_p.m_depth; }
    Parser& m_p;
  };

  // Reads at least one name. NamePos and Names stay parallel, one position per name.
  void IdentList(TAstNode& node) {
    do {
      node.NamePos.push_back(Tok().Pos);
      node.Names.push_back(ExpectIdent());
    } while (Accept(tkComma));
  }

  // --- declarations ---
  void Declarations(TAstNode& owner, bool allowRoutines) {
    // Sections may come in any order and may repeat. The loop ends at the first token that opens
    // none of them, which is normally BEGIN.
    for (;;) {
      switch (Kind()) {
        case kwConst: Take(); ConstSection(owner); break;
        case kwType: Take(); TypeSection(owner); break;
        case kwVar: Take(); VarSection(owner); break;
        case kwProcedure:
        case kwFunction:
          // Routine bodies call this with allowRoutines false, so a routine inside a routine is
          // refused.
          if (!allowRoutines) Fail("Nested procedures and functions are not supported");
          owner.Add(Routine());
          break;
        // Fail never returns, so these cases cannot fall through to the next label.
        case kwLabel: Fail("Labels are not supported");
        case kwClass: Fail("Class declarations are not supported");
        default: return;
      }
    }
  }

  // Each entry is "Name [: Type] = value;". The value is always the first kid and the type, when
  // given, is the second, so an untyped constant has only one kid.
  void ConstSection(TAstNode& owner) {
    while (Kind() == tkIdent) {
      auto decl = Node(akConstDecl);
      decl->Text = Take().Text;
      TAstPtr type;
      if (Accept(tkColon)) type = TypeSpec();
      Expect(tkEq);
      // Only typed constants go through TypedConstant, so only they may use the "(a, b)" array
      // form.
      decl->Add(type ? TypedConstant() : Expression());
      if (type) decl->Add(std::move(type));
      Expect(tkSemi);
      owner.Add(std::move(decl));
    }
  }

  void TypeSection(TAstNode& owner) {
    while (Kind() == tkIdent) {
      auto decl = Node(akTypeDecl);
      decl->Text = Take().Text;
      Expect(tkEq);
      decl->Add(TypeSpec());
      Expect(tkSemi);
      owner.Add(std::move(decl));
    }
  }

  void VarSection(TAstNode& owner) {
    while (Kind() == tkIdent) {
      // The type is the first kid and the optional initial value the second.
      auto decl = Node(akVarDecl);
      IdentList(*decl);
      Expect(tkColon);
      decl->Add(TypeSpec());
      if (Accept(tkEq)) {
        // "a, b: Integer = 1" is refused here; "a: Integer = 1" is accepted.
        if (decl->Names.size() != 1) Fail("Only one variable can be initialized");
        decl->Add(TypedConstant());
      }
      Expect(tkSemi);
      owner.Add(std::move(decl));
    }
  }

  // A value, or "(a, b, …)" for an array; "(1 + 2) * 3" stays an expression.
  TAstPtr TypedConstant() {
    DepthGuard guard(*this);
    if (Kind() != tkLParen) return Expression();
    // For "(1 + 2) * 3": the inner call reads "1 + 2", the next token is ')' and not ',', so the
    // cursor goes back to the '(' and the whole text is read again as an expression. For "(1, 2)"
    // the result is an akArrayConst with two kids. A single "(5)" also ends up as the plain
    // expression 5.
    const size_t start = m_i;
    auto list = Node(akArrayConst);
    Take();
    list->Add(TypedConstant());
    if (Kind() != tkComma) {
      m_i = start;
      return Expression();
    }
    while (Accept(tkComma)) list->Add(TypedConstant());
    Expect(tkRParen);
    return Checked(std::move(list));
  }

  TAstPtr RoutineHeading() {
    auto routine = Node(akRoutine);
    // The keyword is read before Accept consumes it.
    bool function = Kind() == kwFunction;
    if (!Accept(kwFunction) && !Accept(kwProcedure)) Fail("PROCEDURE or FUNCTION expected");
    routine->Int = function ? RoutineFunction : 0;
    routine->Text = ExpectIdent();
    auto params = Node(akParams);
    if (Accept(tkLParen)) {
      // Allows an empty "()" list.
      if (Kind() != tkRParen) ParamGroups(*params, tkRParen);
      Expect(tkRParen);
    }
    // The second kid is always either the result type or an akEmpty placeholder, so the kid
    // positions are the same for procedures and functions.
    routine->Add(std::move(params));
    if (function) {
      Expect(tkColon);
      routine->Add(TypeSpec());
    } else {
      routine->Add(Node(akEmpty));
    }
    return routine;
  }

  void ParamGroups(TAstNode& params, TScriptTok closer) {
    do {
      // Lets a ';' stand just before the closer, as in "(a: Integer;)", and also handles an empty
      // "[]" property index.
      if (Kind() == closer) break;
      auto param = Node(akParam);
      param->Int = spmValue;
      if (Accept(kwVar)) param->Int = spmVar;
      else if (Accept(kwConst)) param->Int = spmConst;
      else if (AtIdent("out") && Peek(1).Kind == tkIdent) {
        Take();
        param->Int = spmOut;
      }
      IdentList(*param);
      // The kids are the type, or akEmpty when there is none, followed by the default value if one
      // is given.
      if (Accept(tkColon)) param->Add(TypeSpec());
      else param->Add(Node(akEmpty));
      if (Accept(tkEq)) param->Add(Expression());
      params.Add(std::move(param));
    } while (Accept(tkSemi));
  }

  TAstPtr Routine() {
    auto routine = RoutineHeading();
    Expect(tkSemi);
    for (;;) {
      // A forward declaration returns the heading alone, marked with RoutineForward, with no
      // locals and no body.
      if (AtIdent("forward")) {
        Take();
        Expect(tkSemi);
        routine->Int |= RoutineForward;
        return routine;
      }
      // These directives are consumed and not recorded in the tree.
      if (AtIdent("overload") || AtIdent("stdcall") || AtIdent("register")) {
        Take();
        Expect(tkSemi);
        continue;
      }
      if (AtIdent("external")) Fail("External routines are not supported");
      break;
    }
    // After the params and the result kid come the local declarations, and the body compound is
    // always the last kid.
    Declarations(*routine, false);
    if (Kind() != kwBegin) Fail("BEGIN expected");
    routine->Add(Compound());
    Expect(tkSemi);
    return routine;
  }

  // --- types ---
  TAstPtr TypeSpec() {
    DepthGuard guard(*this);
    // The order of these checks matters. An identifier counts as a type name only when no ".."
    // follows it, so "Low..High" still falls through to the subrange case.
    if (Kind() == tkLParen) {
      auto e = Node(akEnumType);
      Take();
      IdentList(*e);
      Expect(tkRParen);
      return e;
    }
    if (Accept(kwSet)) {
      auto s = Node(akSetType);
      Expect(kwOf);
      s->Add(TypeSpec());
      return Checked(std::move(s));
    }
    if (Kind() == kwArray) {
      auto a = Node(akArrayType);
      Take();
      if (Accept(tkLBracket)) {
        do a->Add(TypeSpec());
        while (Accept(tkComma));
        Expect(tkRBracket);
      }
      Expect(kwOf);
      // "array of const" is accepted only without index types, and the array node built so far is
      // dropped in favour of an akConstArrayType at the same position.
      if (Kind() == kwConst) {
        if (!a->Kids.empty()) Fail("OF CONST is only allowed for open array parameters");
        Take();
        return Node(akConstArrayType, a->Pos);
      }
      a->Add(TypeSpec());
      return Checked(std::move(a));
    }
    if (Kind() == kwRecord) {
      auto r = Node(akRecordType);
      Take();
      // Fields are separated by ';'. A ';' before END is allowed, because the loop stops at the
      // first token that is not an identifier.
      while (Kind() == tkIdent) {
        auto field = Node(akField);
        IdentList(*field);
        Expect(tkColon);
        field->Add(TypeSpec());
        r->Add(std::move(field));
        if (!Accept(tkSemi)) break;
      }
      Expect(kwEnd);
      return Checked(std::move(r));
    }
    if (Kind() == kwClass) Fail("Class declarations are not supported");
    if (Kind() == tkCaret) Fail("Pointer types are not supported");
    if (Kind() == tkIdent && Peek(1).Kind != tkDotDot) {
      auto t = Node(akTypeName);
      t->Text = Take().Text;
      // "string[20]" stores 20 in Int. Other names never read a bracket here.
      if (SameName(t->Text, "string") && Accept(tkLBracket)) {
        if (Kind() != tkInt) Fail("Number expected");
        t->Int = Take().Int;
        Expect(tkRBracket);
      }
      return t;
    }
    // Reached for literals such as 1..10 or 'a'..'z', and for "Low..High".
    auto range = Node(akSubrange);
    range->Add(SimpleExpression());
    Expect(tkDotDot);
    range->Add(SimpleExpression());
    return Checked(std::move(range));
  }

  // --- statements ---
  TAstPtr Compound() {
    DepthGuard guard(*this);
    auto block = Node(akCompound);
    Expect(kwBegin);
    StatementList(*block, kwEnd);
    Expect(kwEnd);
    return Checked(std::move(block));
  }

  // Statements separated by ';' up to (not including) a closing word.
  void StatementList(TAstNode& block, TScriptTok closer, TScriptTok closer2 = tkEOF) {
    for (;;) {
      if (Kind() == closer || (closer2 != tkEOF && Kind() == closer2)) return;
      block.Add(Statement());
      if (Kind() == closer || (closer2 != tkEOF && Kind() == closer2)) return;
      if (!Accept(tkSemi)) Fail("';' expected");
    }
  }

  TAstPtr Statement() {
    DepthGuard guard(*this);
    switch (Kind()) {
      // These tokens end a statement. Returning an empty node without consuming them makes empty
      // statements legal, for example "if x then else y".
      case tkSemi:
      case kwEnd:
      case kwUntil:
      case kwExcept:
      case kwFinally:
      case kwElse:
        return Node(akEmpty);
      case kwBegin: return Compound();
      case kwIf: return If();
      case kwWhile: return While();
      case kwRepeat: return Repeat();
      case kwFor: return For();
      case kwCase: return Case();
      case kwTry: return Try();
      case kwWith: return With();
      case kwRaise: {
        auto r = Node(akRaise);
        Take();
        // A bare "raise" that is followed by a statement terminator has no kid: it re-raises the
        // exception being handled.
        if (Kind() != tkSemi && Kind() != kwEnd && Kind() != kwElse && Kind() != kwUntil && Kind() != kwExcept &&
            Kind() != kwFinally)
          r->Add(Expression());
        return Checked(std::move(r));
      }
      case kwGoto: Fail("GOTO is not supported");
      default: break;
    }
    // Saved before the target is parsed, so that assignment and call statements are placed at
    // their first token and not at ':='.
    TScriptPos pos = Tok().Pos;
    TAstPtr target;
    if (Accept(tkLParen)) {  // "(Obj as TStringList).Add(…)"
      target = Expression();
      Expect(tkRParen);
      target = Postfix(std::move(target));
    } else {
      target = Designator();
    }
    if (Accept(tkAssign)) {
      auto assign = Node(akAssign, pos);
      assign->Add(std::move(target));
      assign->Add(Expression());
      return Checked(std::move(assign));
    }
    // Gives a targeted message for the common "x = 1" typed instead of "x := 1".
    if (Kind() == tkEq) Fail("':=' expected");
    auto stmt = Node(akExprStmt, pos);
    stmt->Add(std::move(target));
    return Checked(std::move(stmt));
  }

  TAstPtr If() {
    auto node = Node(akIf);
    Take();
    node->Add(Expression());
    Expect(kwThen);
    node->Add(Statement());
    // The innermost If accepts an ELSE first, so a dangling ELSE binds to the nearest IF.
    if (Accept(kwElse)) node->Add(Statement());
    return Checked(std::move(node));
  }

  TAstPtr While() {
    auto node = Node(akWhile);
    Take();
    node->Add(Expression());
    Expect(kwDo);
    node->Add(Statement());
    return Checked(std::move(node));
  }

  TAstPtr Repeat() {
    auto node = Node(akRepeat);
    Take();
    // The body is placed at the first token after REPEAT. Its statements run up to UNTIL, and the
    // condition is the second kid.
    auto body = Node(akCompound);
    StatementList(*body, kwUntil);
    Expect(kwUntil);
    node->Add(std::move(body));
    node->Add(Expression());
    return Checked(std::move(node));
  }

  TAstPtr For() {
    auto node = Node(akFor);
    Take();
    // Only a plain identifier can be the loop variable. The kids are that variable, the start
    // value, the end value and the body, and Int holds the direction.
    auto var = Node(akIdent);
    var->Text = ExpectIdent();
    node->Add(std::move(var));
    Expect(tkAssign);
    node->Add(Expression());
    if (Accept(kwTo)) node->Int = 1;
    else if (Accept(kwDownto)) node->Int = -1;
    else Fail("TO or DOWNTO expected");
    node->Add(Expression());
    Expect(kwDo);
    node->Add(Statement());
    return Checked(std::move(node));
  }

  TAstPtr Case() {
    auto node = Node(akCase);
    Take();
    node->Add(Expression());
    Expect(kwOf);
    // Each arm holds its labels followed by its statement as the last kid. The loop ends at ELSE
    // or END, or after an arm that has no ';' after it.
    while (Kind() != kwElse && Kind() != kwEnd) {
      auto arm = Node(akCaseArm);
      do {
        auto label = Expression();
        // "1..5" becomes an akRange placed at its lower bound.
        if (Kind() == tkDotDot) {
          auto range = Node(akRange, label->Pos);
          Take();
          range->Add(std::move(label));
          range->Add(Expression());
          label = std::move(range);
        }
        arm->Add(std::move(label));
      } while (Accept(tkComma));
      Expect(tkColon);
      arm->Add(Statement());
      node->Add(Checked(std::move(arm)));
      if (!Accept(tkSemi)) break;
    }
    // The ELSE part of a case statement is a statement list, wrapped in akCompound inside akElse.
    if (Kind() == kwElse) {
      auto other = Node(akElse);
      Take();
      auto body = Node(akCompound, other->Pos);
      StatementList(*body, kwEnd);
      other->Add(std::move(body));
      node->Add(std::move(other));
    }
    Expect(kwEnd);
    return Checked(std::move(node));
  }

  TAstPtr Try() {
    TScriptPos pos = Tok().Pos;
    Take();
    auto body = Node(akCompound, pos);
    // The protected body runs until either EXCEPT or FINALLY.
    StatementList(*body, kwExcept, kwFinally);
    if (Accept(kwFinally)) {
      auto node = Node(akTryFinally, pos);
      node->Add(std::move(body));
      auto fin = Node(akCompound);
      StatementList(*fin, kwEnd);
      Expect(kwEnd);
      node->Add(std::move(fin));
      return Checked(std::move(node));
    }
    Expect(kwExcept);
    auto node = Node(akTryExcept, pos);
    node->Add(std::move(body));
    // "on" is matched as an identifier. Without it, the whole EXCEPT part becomes one akCompound
    // handler.
    if (AtIdent("on")) {
      while (AtIdent("on")) {
        auto handler = Node(akOn);
        Take();
        // In "on E: EError do", the colon after the name means a variable is named. It is stored
        // in Text, and the class name becomes the akIdent kid.
        if (Peek(1).Kind == tkColon) {
          handler->Text = ExpectIdent();
          Take();
        }
        auto type = Node(akIdent);
        type->Text = ExpectIdent();
        handler->Add(std::move(type));
        Expect(kwDo);
        handler->Add(Statement());
        node->Add(Checked(std::move(handler)));
        if (!Accept(tkSemi)) break;
      }
      if (Kind() == kwElse) {
        auto other = Node(akElse);
        Take();
        auto stmts = Node(akCompound, other->Pos);
        StatementList(*stmts, kwEnd);
        other->Add(std::move(stmts));
        node->Add(std::move(other));
      }
    } else {
      auto handler = Node(akCompound);
      StatementList(*handler, kwEnd);
      node->Add(std::move(handler));
    }
    Expect(kwEnd);
    return Checked(std::move(node));
  }

  TAstPtr With() {
    auto node = Node(akWith);
    Take();
    do node->Add(Expression());
    while (Accept(tkComma));
    Expect(kwDo);
    node->Add(Statement());
    return Checked(std::move(node));
  }

  // --- expressions ---
  static bool IsRelation(TScriptTok k) {
    // Relations bind loosest. "in" and "is" share this level, so "a < b < c" reads as (a < b) < c.
    return k == tkEq || k == tkNe || k == tkLt || k == tkGt || k == tkLe || k == tkGe || k == kwIn || k == kwIs;
  }
  static bool IsAdding(TScriptTok k) { return k == tkPlus || k == tkMinus || k == kwOr || k == kwXor; }
  static bool IsMultiplying(TScriptTok k) {
    // "as" binds as tightly as "*", which makes "x as T" one operand of any adding or relational
    // operator around it.
    return k == tkStar || k == tkSlash || k == kwDiv || k == kwMod || k == kwAnd || k == kwShl || k == kwShr ||
           k == kwAs;
  }

  // The node is placed at the operator. It always has two kids, left and right.
  TAstPtr Binary(TAstPtr left, TScriptTok op, TAstPtr right, TScriptPos pos) {
    auto node = Node(akBinary, pos);
    node->Op = op;
    node->Add(std::move(left));
    node->Add(std::move(right));
    return Checked(std::move(node));
  }

  TAstPtr Expression() {
    DepthGuard guard(*this);
    auto left = SimpleExpression();
    while (IsRelation(Kind())) {
      TScriptPos pos = Tok().Pos;
      TScriptTok op = Take().Kind;
      // Left-associative: "a - b - c" builds Binary(Binary(a, -, b), -, c).
      left = Binary(std::move(left), op, SimpleExpression(), pos);
    }
    return left;
  }

  TAstPtr SimpleExpression() {
    DepthGuard guard(*this);
    auto left = Term();
    while (IsAdding(Kind())) {
      TScriptPos pos = Tok().Pos;
      TScriptTok op = Take().Kind;
      left = Binary(std::move(left), op, Term(), pos);
    }
    return left;
  }

  TAstPtr Term() {
    auto left = Factor();
    while (IsMultiplying(Kind())) {
      TScriptPos pos = Tok().Pos;
      TScriptTok op = Take().Kind;
      left = Binary(std::move(left), op, Factor(), pos);
    }
    return left;
  }

  TAstPtr Factor() {
    DepthGuard guard(*this);
    switch (Kind()) {
      case tkInt: {
        auto n = Node(akIntLit);
        n->Int = Take().Int;
        return n;
      }
      case tkFloat: {
        auto n = Node(akFloatLit);
        n->Float = Take().Float;
        return n;
      }
      case tkString: {
        auto n = Node(akStrLit);
        n->Text = Take().Text;
        return n;
      }
      case kwNil: {
        auto n = Node(akNil);
        Take();
        return n;
      }
      case tkLParen: {
        Take();
        auto inner = Expression();
        Expect(tkRParen);
        // The parenthesized value goes on through Postfix, so "(x).y" and "(f)(1)" are accepted.
        return Postfix(std::move(inner));
      }
      case tkLBracket: return SetConstructor();
      case kwNot:
      case tkMinus:
      // A unary operator applies to a single factor, so "-a * b" is (-a) * b and "not a = b" is
      // (not a) = b.
      case tkPlus: {
        auto n = Node(akUnary);
        n->Op = Take().Kind;
        n->Add(Factor());
        return Checked(std::move(n));
      }
      case tkAt: Fail("Pointers are not supported");
      case tkIdent: return Designator();
      default: break;
    }
    // Separate message so that a truncated script reports where the text ended.
    if (Kind() == tkEOF) Fail("Unexpected end of file");
    Fail("Expression expected but " + ScriptTokenText(Kind()) + " found");
  }

  TAstPtr SetConstructor() {
    auto set = Node(akSetCtor);
    Take();
    // "[]" gives an empty set. Items may be ranges, as in "[1, 3..5]".
    if (Kind() != tkRBracket) {
      do {
        auto item = Expression();
        if (Kind() == tkDotDot) {
          auto range = Node(akRange, item->Pos);
          Take();
          range->Add(std::move(item));
          range->Add(Expression());
          item = std::move(range);
        }
        set->Add(std::move(item));
      } while (Accept(tkComma));
    }
    Expect(tkRBracket);
    return Checked(std::move(set));
  }

  TAstPtr Designator() {
    auto node = Node(akIdent);
    node->Text = ExpectIdent();
    return Postfix(std::move(node));
  }

  // Builds chains nested to the left: "a.b[1](x)" becomes Call(Index(Member(a, b), 1), x). In each
  // node the first kid is the base and the remaining kids are indices or arguments.
  TAstPtr Postfix(TAstPtr node) {
    for (;;) {
      if (Kind() == tkDot) {
        Take();
        // A member is placed at the identifier after the dot, an index at its '[', and a call at
        // its callee's position.
        auto member = Node(akMember, Tok().Pos);
        member->Text = ExpectIdent();
        member->Add(std::move(node));
        node = Checked(std::move(member));
      } else if (Kind() == tkLBracket) {
        auto index = Node(akIndex);
        Take();
        index->Add(std::move(node));
        do index->Add(Expression());
        while (Accept(tkComma));
        Expect(tkRBracket);
        node = Checked(std::move(index));
      } else if (Kind() == tkLParen) {
        auto call = Node(akCall, node->Pos);
        Take();
        call->Add(std::move(node));
        if (Kind() != tkRParen) {
          do call->Add(Expression());
          while (Accept(tkComma));
        }
        Expect(tkRParen);
        node = Checked(std::move(call));
      } else if (Kind() == tkCaret) {
        Fail("Pointers are not supported");
      } else {
        return node;
      }
    }
  }

  // Tokens, cursor and recursion count. The count only rises and falls through DepthGuard.
  std::vector<TScriptToken> m_toks;
  size_t m_i = 0;
  int m_depth = 0;
};

}  // namespace

// The whole text must be a complete program.
TAstPtr ScriptParse(std::string_view source) { return Parser(source).Program(); }

TAstPtr ScriptParseDeclaration(std::string_view text) { return Parser(text).HostDeclaration(); }
