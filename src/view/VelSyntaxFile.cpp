// The .stx text form of a syntax definition: one "#Name=value" line per property, lists as
// entries under their "#Name=" line.
#include <cstdio>

#include "text/FileIO.h"
#include "view/VelSyntax.h"

namespace {

// Selects which accessor of a table row is used. The pkBool row carries none, and Apply and Save
// address m_caseSensitive directly for it.
enum PropKind { pkString, pkBool, pkColor, pkStyles, pkList };

// Strips leading and trailing bytes at or below the space character, which includes tabs and other
// control bytes. The unsigned cast keeps bytes of 0x80 and above as content.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Folds only ASCII letters, and every other byte must match exactly, so "keyword1" finds
// "Keyword1".
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Hexadecimal digits without prefix; anything else reads as 0.
TColor ParseColor(std::string_view v) {
  // An empty value, or one of more than eight digits, gives 0 instead of an overflowed number.
  // "FF8000" accumulates digit by digit to 0xFF8000.
  if (v.empty() || v.size() > 8) return 0;
  TColor c = 0;
  for (char ch : v) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else return 0;
    c = c * 16 + static_cast<TColor>(d);
  }
  return c;
}

std::string FormatColor(TColor c) {
  char buf[16];
  // Pads to at least six upper-case hex digits, so 0xFF is written "0000FF", which ParseColor
  // reads back as the same value.
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
  return buf;
}

// Position i names style i, in both ParseStyles and FormatStyles.
const char* const StyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

TFontStyles ParseStyles(std::string_view v) {
  TFontStyles s;
  for (int i = 0; i < 4; ++i)
    if (v.find(StyleNames[i]) != std::string_view::npos) s.Include(static_cast<TFontStyle>(i));
  return s;
}

std::string FormatStyles(TFontStyles s) {
  std::string out = "[";
  for (int i = 0; i < 4; ++i) {
    if (!s.Contains(static_cast<TFontStyle>(i))) continue;
    // The comma goes before every name but the first, detected by the output holding more than the
    // opening bracket. No styles give "[]".
    if (out.size() > 1) out += ",";
    out += StyleNames[i];
  }
  return out + "]";
}

// "\r\n" counts as one break, and a lone "\r" or "\n" as one each: "a\r\nb\n" gives "a","b", and
// "a\n\nb" gives "a","","b". A trailing break adds no empty last line.
std::vector<std::string> SplitLines(std::string_view data) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\r' && data[i] != '\n') continue;
    lines.emplace_back(data.substr(start, i - start));
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Keeps a last line that has no break after it.
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

}  // namespace

// The published properties in file order (names ascending with ASCII letters folded).
struct TVelSyntaxProperties {
  // A row of the property table. Only the accessor that matches Kind is set; the others stay null.
  struct Prop {
    const char* Name;
    PropKind Kind;
    // Plain strings are addressed by member pointer. The indexed colour, style and list members
    // are reached by captureless lambdas that return their address inside the definition.
    std::string TVelSyntax::*Str = nullptr;
    TColor* (*Color)(TVelSyntax&) = nullptr;
    TFontStyles* (*Styles)(TVelSyntax&) = nullptr;
    std::vector<std::string>* (*List)(TVelSyntax&) = nullptr;
  };

  static const std::vector<Prop>& Table() {
    // Built once, on first use. Function-local static initialisation is thread-safe in C++11 and
    // later.
    static const std::vector<Prop> table = Build();
    return table;
  }

  static std::vector<Prop> Build() {
    using S = TVelSyntax;
    std::vector<Prop> t;
    auto str = [&](const char* n, std::string S::*m) { t.push_back({n, pkString, m}); };
    auto col = [&](const char* n, TColor* (*f)(S&)) { t.push_back({n, pkColor, nullptr, f}); };
    auto sty = [&](const char* n, TFontStyles* (*f)(S&)) { t.push_back({n, pkStyles, nullptr, nullptr, f}); };
    auto lst = [&](const char* n, std::vector<std::string>* (*f)(S&)) {
      t.push_back({n, pkList, nullptr, nullptr, nullptr, f});
    };
    str("Author", &S::m_author);
    str("BlockBegin", &S::m_blockBegin);
    str("BlockCommentEnd1", &S::m_blockCommentEnd1);
    str("BlockCommentEnd2", &S::m_blockCommentEnd2);
    str("BlockCommentStart1", &S::m_blockCommentStart1);
    str("BlockCommentStart2", &S::m_blockCommentStart2);
    str("BlockEnd", &S::m_blockEnd);
    t.push_back({"CaseSensitive", pkBool});
    col("CommentColor", [](S& s) { return &s.m_commentColor; });
    sty("CommentStyles", [](S& s) { return &s.m_commentStyles; });
    str("Delimiter", &S::m_delimiter);
    str("Extensions", &S::m_extensions);
    str("HexPrefix", &S::m_hexPrefix);
    lst("Keyword1", [](S& s) { return &s.m_keywordLists[0]; });
    lst("Keyword2", [](S& s) { return &s.m_keywordLists[1]; });
    lst("Keyword3", [](S& s) { return &s.m_keywordLists[2]; });
    lst("Keyword4", [](S& s) { return &s.m_keywordLists[3]; });
    lst("Keyword5", [](S& s) { return &s.m_keywordLists[4]; });
    lst("Keyword6", [](S& s) { return &s.m_keywordLists[5]; });
    col("KeywordColor1", [](S& s) { return &s.m_keywordColors[0]; });
    col("KeywordColor2", [](S& s) { return &s.m_keywordColors[1]; });
    col("KeywordColor3", [](S& s) { return &s.m_keywordColors[2]; });
    col("KeywordColor4", [](S& s) { return &s.m_keywordColors[3]; });
    col("KeywordColor5", [](S& s) { return &s.m_keywordColors[4]; });
    col("KeywordColor6", [](S& s) { return &s.m_keywordColors[5]; });
    sty("KeywordStyles1", [](S& s) { return &s.m_keywordStyles[0]; });
    sty("KeywordStyles2", [](S& s) { return &s.m_keywordStyles[1]; });
    sty("KeywordStyles3", [](S& s) { return &s.m_keywordStyles[2]; });
    sty("KeywordStyles4", [](S& s) { return &s.m_keywordStyles[3]; });
    sty("KeywordStyles5", [](S& s) { return &s.m_keywordStyles[4]; });
    sty("KeywordStyles6", [](S& s) { return &s.m_keywordStyles[5]; });
    str("LineComment1", &S::m_lineComment1);
    str("LineComment2", &S::m_lineComment2);
    col("NumberColor", [](S& s) { return &s.m_numberColor; });
    sty("NumberStyles", [](S& s) { return &s.m_numberStyles; });
    lst("Operator", [](S& s) { return &s.m_operator; });
    col("OperatorColor", [](S& s) { return &s.m_operatorColor; });
    sty("OperatorStyles", [](S& s) { return &s.m_operatorStyles; });
    str("StringChar", &S::m_stringChar);
    col("StringColor", [](S& s) { return &s.m_stringColor; });
    sty("StringStyles", [](S& s) { return &s.m_stringStyles; });
    str("SyntaxName", &S::m_syntaxName);
    return t;
  }

  // Linear, case-insensitive search. It returns null for a name that is not in the table.
  static const Prop* Find(std::string_view name) {
    for (const Prop& p : Table())
      if (SameNameIgnoringCase(p.Name, name)) return &p;
    return nullptr;
  }

  static void Load(TVelSyntax& s, const std::vector<std::string>& lines) {
    // Only the lists are cleared before reading. Strings, colours, styles and the flag keep their
    // current values when the lines omit them.
    for (auto& l : s.m_keywordLists) l.clear();
    s.m_operator.clear();
    // The list that plain lines go to. It is null until the first list header, so entries before
    // it are dropped, and it stays on the last header seen, also across later scalar properties.
    std::vector<std::string>* current = nullptr;
    for (const std::string& raw : lines) {
      const std::string_view line = TrimBlanks(raw);
      // Blank lines and lines starting with ';' are skipped everywhere, inside a list as well.
      if (line.empty() || line[0] == ';') continue;
      if (line[0] != '#') {
        if (current) current->emplace_back(line);
        continue;
      }
      const size_t eq = line.find('=');
      // Without '=', everything after '#' is the name and the value is empty. "#CommentColor=FF"
      // gives the name "CommentColor" and the value "FF".
      const std::string_view name = eq == std::string_view::npos ? line.substr(1) : line.substr(1, eq - 1);
      const std::string_view value = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
      const Prop* p = Find(name);
      if (!p) {
        // '#include' and the like are entries of the current list
        if (current) current->emplace_back(line);
        continue;
      }
      Apply(s, *p, value, current);
    }
  }

  static void Apply(TVelSyntax& s, const Prop& p, std::string_view value, std::vector<std::string>*& current) {
    switch (p.Kind) {
      case pkString:
        // Delimiter goes through SetDelimiter instead of a plain assignment.
        if (p.Str == &TVelSyntax::m_delimiter) s.SetDelimiter(value);
        else s.*p.Str = value;
        break;
      case pkBool:
        // Only the two enumeration names count; anything else leaves the value.
        if (SameNameIgnoringCase(value, "True")) s.m_caseSensitive = true;
        else if (SameNameIgnoringCase(value, "False")) s.m_caseSensitive = false;
        break;
      case pkColor: *p.Color(s) = ParseColor(value); break;
      case pkStyles: *p.Styles(s) = ParseStyles(value); break;
      // A list header only switches the target list; any value after its '=' is ignored.
      case pkList: current = p.List(s); break;
    }
  }

  static void Save(const TVelSyntax& cs, std::vector<std::string>& lines) {
    TVelSyntax& s = const_cast<TVelSyntax&>(cs);  // the accessors only read here
    // Properties are written in table order, one line each.
    lines.clear();
    for (const Prop& p : Table()) {
      const std::string head = std::string("#") + p.Name + "=";
      switch (p.Kind) {
        case pkString: lines.push_back(head + s.*p.Str); break;
        case pkBool: lines.push_back(head + (s.m_caseSensitive ? "True" : "False")); break;
        case pkColor: lines.push_back(head + FormatColor(*p.Color(s))); break;
        case pkStyles: lines.push_back(head + FormatStyles(*p.Styles(s))); break;
        case pkList: {
          // A blank line sets each list header apart; Load skips it.
          lines.emplace_back();
          lines.push_back(head);
          const std::vector<std::string>& list = *p.List(s);
          // Entries are written one per line after the header, exactly as stored.
          lines.insert(lines.end(), list.begin(), list.end());
          break;
        }
      }
    }
  }
};

void TVelSyntax::LoadFromStrings(const std::vector<std::string>& lines) { TVelSyntaxProperties::Load(*this, lines); }

void TVelSyntax::SaveToStrings(std::vector<std::string>& lines) const { TVelSyntaxProperties::Save(*this, lines); }

void TVelSyntax::LoadFromFile(const std::string& fileName) {
  // Rebuild runs here, after every property is in place; LoadFromStrings on its own does not call
  // it.
  LoadFromStrings(SplitLines(ReadWholeFile(fileName)));
  Rebuild();
}

void TVelSyntax::SaveToFile(const std::string& fileName) const {
  std::vector<std::string> lines;
  SaveToStrings(lines);
  std::string data;
  for (const std::string& l : lines) {
    // Every line, the last included, ends with CRLF.
    data += l;
    data += "\r\n";
  }
  WriteFileSafely(fileName, data);
}
