/*
 * Turns script source into a flat vector of tokens in a single pass. The Lexer keeps a byte index
 * together with the current row and the index where that row starts, so each token's position is a
 * 1-based row and column. Run alternates between skipping blanks and comments and reading one
 * token, choosing the identifier, number, string or symbol reader from the first character. The
 * vector always ends with exactly one tkEOF token. ScriptTokenText maps kinds back to display text
 * for messages and uses the same reserved-word table as the lexer.
 */
#include "scripting/ScriptLexer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// Keys are all lowercase and Identifier lowers its text before the lookup, so "BEGIN" and "Begin"
// both give kwBegin; the table is built once, on first use.
const std::unordered_map<std::string, TScriptTok>& ReservedWords() {
  static const std::unordered_map<std::string, TScriptTok> words = {
      {"and", kwAnd},       {"array", kwArray},   {"as", kwAs},         {"begin", kwBegin},
      {"case", kwCase},     {"class", kwClass},   {"const", kwConst},   {"div", kwDiv},
      {"do", kwDo},         {"downto", kwDownto}, {"else", kwElse},     {"end", kwEnd},
      {"except", kwExcept}, {"finally", kwFinally}, {"for", kwFor},     {"function", kwFunction},
      {"goto", kwGoto},     {"if", kwIf},         {"in", kwIn},         {"is", kwIs},
      {"label", kwLabel},   {"mod", kwMod},       {"nil", kwNil},       {"not", kwNot},
      {"of", kwOf},         {"or", kwOr},         {"procedure", kwProcedure}, {"program", kwProgram},
      {"raise", kwRaise},   {"record", kwRecord}, {"repeat", kwRepeat}, {"set", kwSet},
      {"shl", kwShl},       {"shr", kwShr},       {"then", kwThen},     {"to", kwTo},
      {"try", kwTry},       {"type", kwType},     {"until", kwUntil},   {"uses", kwUses},
      {"var", kwVar},       {"while", kwWhile},   {"with", kwWith},     {"xor", kwXor},
  };
  return words;
}

bool IsIdentStart(unsigned char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Returns -1 for a non-hex byte, so callers use one call both as the test and as the digit value.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Lexer {
 public:
  explicit Lexer(std::string_view src) : m_src(src) {}

  std::vector<TScriptToken> Run() {
    std::vector<TScriptToken> out;
    for (;;) {
      SkipBlanksAndComments();
      TScriptToken t;
      t.Pos = Here();
      // The end-of-file token carries the position just past the last blank or comment.
      if (m_i >= m_src.size()) {
        out.push_back(t);
        return out;
      }
      Next(t);
      out.push_back(std::move(t));
    }
  }

 private:
  // The column is a byte offset from the row start plus one, so a tab or each byte of a multi-byte
  // character counts as one column.
  TScriptPos Here() const { return {m_row, static_cast<int>(m_i - m_lineStart) + 1}; }
  unsigned char At(size_t k) const { return k < m_src.size() ? static_cast<unsigned char>(m_src[k]) : 0; }

  void Advance() {
    unsigned char c = At(m_i++);
    // A CR is not counted as a line break when an LF follows, because the LF counts it; "a\r\nb"
    // therefore puts b on row 2, not row 3.
    if (c == '\n' || (c == '\r' && At(m_i) != '\n')) {
      ++m_row;
      m_lineStart = m_i;
    }
  }

  void SkipBlanksAndComments() {
    while (m_i < m_src.size()) {
      unsigned char c = At(m_i);
      // Byte 0x1A is skipped like any other blank.
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0x1A) {
        // Advance is used here rather than ++m_i because this is the branch that consumes line
        // breaks and updates the row.
        Advance();
      } else if (c == '/' && At(m_i + 1) == '/') {
        while (m_i < m_src.size() && At(m_i) != '\n' && At(m_i) != '\r') ++m_i;
      } else if (c == '{') {
        TScriptPos start = Here();
        while (m_i < m_src.size() && At(m_i) != '}') Advance();
        // The error is reported at the opening brace rather than at the end of the text.
        if (m_i >= m_src.size()) throw EScriptCompileError(start, "Unterminated comment");
        Advance();
      } else if (c == '(' && At(m_i + 1) == '*') {
        TScriptPos start = Here();
        // The two-byte delimiters contain no line break, so skipping them with += 2 leaves the row
        // count correct.
        m_i += 2;
        while (m_i < m_src.size() && !(At(m_i) == '*' && At(m_i + 1) == ')')) Advance();
        if (m_i >= m_src.size()) throw EScriptCompileError(start, "Unterminated comment");
        m_i += 2;
      } else {
        return;
      }
    }
  }

  void Next(TScriptToken& t) {
    unsigned char c = At(m_i);
    if (IsIdentStart(c)) return Identifier(t);
    // A '$' starts a number only when a hex digit follows; a bare '$' reaches Symbol and is
    // reported as an invalid character.
    if (IsDigit(c) || (c == '$' && HexValue(At(m_i + 1)) >= 0)) return Number(t);
    if (c == '\'' || c == '#') return String(t);
    // Any byte above 0x7F also ends up in Symbol, because identifiers are ASCII only.
    Symbol(t);
  }

  void Identifier(TScriptToken& t) {
    size_t start = m_i;
    while (IsIdentChar(At(m_i))) ++m_i;
    // Text keeps the spelling as written; the lowercase form is used only for the lookup.
    t.Text.assign(m_src.substr(start, m_i - start));
    auto kw = ReservedWords().find(LowerName(t.Text));
    t.Kind = kw == ReservedWords().end() ? tkIdent : kw->second;
  }

  void Number(TScriptToken& t) {
    t.Kind = tkInt;
    if (At(m_i) == '$') {
      ++m_i;
      uint64_t v = 0;
      int digits = 0;
      for (int h; (h = HexValue(At(m_i))) >= 0; ++m_i, ++digits) v = v * 16 + static_cast<uint64_t>(h);
      // Up to 16 hex digits fit in 64 bits; the cast then reinterprets the bits, so
      // $FFFFFFFFFFFFFFFF gives -1.
      if (digits > 16) throw EScriptCompileError(t.Pos, "Integer constant too large");
      t.Int = static_cast<int64_t>(v);
      return;
    }
    size_t start = m_i;
    while (IsDigit(At(m_i))) ++m_i;
    bool real = false;
    // A '.' makes the number a real only when a digit follows, so "1..5" lexes as 1, tkDotDot, 5
    // and "1." lexes as an integer followed by a dot.
    if (At(m_i) == '.' && IsDigit(At(m_i + 1))) {
      real = true;
      ++m_i;
      while (IsDigit(At(m_i))) ++m_i;
    }
    if ((At(m_i) == 'e' || At(m_i) == 'E') &&
        (IsDigit(At(m_i + 1)) || ((At(m_i + 1) == '+' || At(m_i + 1) == '-') && IsDigit(At(m_i + 2))))) {
      real = true;
      m_i += 2;
      while (IsDigit(At(m_i))) ++m_i;
    }
    std::string text(m_src.substr(start, m_i - start));
    if (real) {
      t.Kind = tkFloat;
      t.Float = std::strtod(text.c_str(), nullptr);
      // strtod returns infinity on overflow, so "1e999" is rejected here.
      if (!std::isfinite(t.Float)) throw EScriptCompileError(t.Pos, "Real constant too large");
      return;
    }
    // errno is cleared first because strtoull sets it only on failure; "9223372036854775808" is
    // rejected because the value must fit int64_t.
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v > static_cast<unsigned long long>(INT64_MAX))
      throw EScriptCompileError(t.Pos, "Integer constant too large");
    t.Int = static_cast<int64_t>(v);
  }

  // Reads a run of quoted parts and #codes into one token; for example 'ab'#65'c' gives the text
  // "abAc".
  void String(TScriptToken& t) {
    t.Kind = tkString;
    for (;;) {
      if (At(m_i) == '\'') {
        ++m_i;
        for (;;) {
          // A quoted part may not cross a line break or the end of the text, and the error points
          // at the start of the whole literal.
          if (m_i >= m_src.size() || At(m_i) == '\n' || At(m_i) == '\r')
            throw EScriptCompileError(t.Pos, "Unterminated string");
          if (At(m_i) == '\'') {
            // A doubled quote skips the first quote and the push below stores the second, so
            // 'It''s' gives "It's".
            if (At(m_i + 1) != '\'') break;
            ++m_i;
          }
          t.Text.push_back(m_src[m_i++]);
        }
        ++m_i;
      } else if (At(m_i) == '#') {
        TScriptPos at = Here();
        ++m_i;
        int64_t code = 0;
        int digits = 0;
        if (At(m_i) == '$') {
          ++m_i;
          // The eight-digit cap keeps code from overflowing before the range check below.
          for (int h; (h = HexValue(At(m_i))) >= 0 && digits < 8; ++m_i, ++digits) code = code * 16 + h;
        } else {
          for (; IsDigit(At(m_i)) && digits < 8; ++m_i, ++digits) code = code * 10 + (At(m_i) - '0');
        }
        // A '#' with no digits, or a code such as #256, fails at that '#' rather than at the start
        // of the literal.
        if (digits == 0 || code > 255) throw EScriptCompileError(at, "Invalid character code");
        t.Text.push_back(static_cast<char>(code));
      } else {
        return;
      }
    }
  }

  void Symbol(TScriptToken& t) {
    unsigned char c = At(m_i), d = At(m_i + 1);
    // two and one consume the bytes and set the kind; for '<', peeking at d picks tkNe for "<>",
    // tkLe for "<=" and tkLt otherwise.
    auto two = [&](TScriptTok kind) {
      m_i += 2;
      t.Kind = kind;
    };
    auto one = [&](TScriptTok kind) {
      ++m_i;
      t.Kind = kind;
    };
    switch (c) {
      case '+': return one(tkPlus);
      case '-': return one(tkMinus);
      case '*': return one(tkStar);
      case '/': return one(tkSlash);
      case '=': return one(tkEq);
      case '<': return d == '>' ? two(tkNe) : d == '=' ? two(tkLe) : one(tkLt);
      case '>': return d == '=' ? two(tkGe) : one(tkGt);
      case ':': return d == '=' ? two(tkAssign) : one(tkColon);
      case '(': return one(tkLParen);
      case ')': return one(tkRParen);
      case '[': return one(tkLBracket);
      case ']': return one(tkRBracket);
      case ',': return one(tkComma);
      case ';': return one(tkSemi);
      case '.': return d == '.' ? two(tkDotDot) : one(tkDot);
      case '^': return one(tkCaret);
      case '@': return one(tkAt);
      default: break;
    }
    // Printable ASCII is shown as the character itself and any other byte as '#' and its decimal
    // value; byte 0xE9, for example, shows as "#233".
    std::string shown = c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "#" + std::to_string(c);
    throw EScriptCompileError(t.Pos, "Invalid character '" + shown + "'");
  }

  // Only a view of the source is held, so the source must outlive Run; the tokens copy the text
  // they need.
  std::string_view m_src;
  size_t m_i = 0;
  size_t m_lineStart = 0;
  int m_row = 1;
};

}  // namespace

// The lexer is a temporary, so each call starts at row 1 with fresh state.
std::vector<TScriptToken> ScriptTokenize(std::string_view source) { return Lexer(source).Run(); }

std::string ScriptTokenText(TScriptTok kind) {
  switch (kind) {
    case tkEOF: return "end of file";
    case tkIdent: return "identifier";
    case tkInt: case tkFloat: return "number";
    case tkString: return "string";
    case tkPlus: return "'+'";
    case tkMinus: return "'-'";
    case tkStar: return "'*'";
    case tkSlash: return "'/'";
    case tkEq: return "'='";
    case tkNe: return "'<>'";
    case tkLt: return "'<'";
    case tkGt: return "'>'";
    case tkLe: return "'<='";
    case tkGe: return "'>='";
    case tkAssign: return "':='";
    case tkLParen: return "'('";
    case tkRParen: return "')'";
    case tkLBracket: return "'['";
    case tkRBracket: return "']'";
    case tkComma: return "','";
    case tkSemi: return "';'";
    case tkColon: return "':'";
    case tkDot: return "'.'";
    case tkDotDot: return "'..'";
    case tkCaret: return "'^'";
    case tkAt: return "'@'";
    default: break;
  }
  // A reserved word is found by a linear search of the table. Uppercasing by subtracting 'a' - 'A'
  // works because every key consists of lowercase letters only. A kind found in neither place
  // gives "?".
  for (const auto& [word, tok] : ReservedWords())
    if (tok == kind) {
      std::string upper = word;
      for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
      return upper;
    }
  return "?";
}
