/*
 * Compiles a syntax definition's properties into the state its lookups read. Setters that change
 * keyword lists, operators or the base font call Rebuild, which derives each element's font from
 * the base font, puts all keyword and operator words into one list sorted by hash, and recomputes
 * the character sets and a 256-entry byte class table. FindKeyword binary-searches that list.
 * Setters that only store a value, such as case sensitivity, delimiters, comment strings and
 * colours, take effect at the next Rebuild.
 */
#include "view/VelSyntax.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "text/CodePage.h"
#include "text/FileIO.h"

namespace {

// ASCII punctuation 33–47, 58–64, 91–96, 123–126 in ascending order.
std::string DefaultDelimiterText() {
  // Collects every printable byte that is not a letter or digit, so the underscore (95) counts as
  // a delimiter here.
  std::string s;
  for (int c = 33; c <= 126; ++c) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) s.push_back(static_cast<char>(c));
  }
  return s;
}

// Only a to z fold; bytes above 127 pass unchanged, so keyword hashing and matching ignore case
// for ASCII letters only.
uint8_t AsciiUpper(uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b; }

std::string AsciiUpperText(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(AsciiUpper(static_cast<uint8_t>(c)));
  return s;
}

// Letters, digits and underscore; the class table uses it so that such bytes never end a word even
// when listed as delimiters or special.
bool IsWordByte(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Drops leading and trailing bytes up to the blank (0 to 32): spaces, tabs and control characters.
std::string_view TrimControl(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

TVelSyntax::TVelSyntax() {
  // Rebuild fills the sets, byte classes and derived fonts before the object is used.
  SetDelimiter(DefaultDelimiterText());
  Rebuild();
}

void TVelSyntax::SetDelimiter(std::string_view v) {
  // An empty value keeps the current delimiters.
  if (v.empty()) return;
  m_delimiter.assign(v);
  // The appended blank makes spaces separate words in every delimiter set built from this string.
  m_delimiter.push_back(' ');
}

static void CheckGroup(int group) {
  // Groups are 1-based: 0 or 7 throws std::out_of_range instead of indexing the arrays.
  if (group < 1 || group > TVelSyntax::KeywordGroups) throw std::out_of_range("keyword group");
}

const std::vector<std::string>& TVelSyntax::Keyword(int group) const {
  CheckGroup(group);
  return m_keywordLists[group - 1];
}

void TVelSyntax::SetKeyword(int group, std::vector<std::string> words) {
  CheckGroup(group);
  m_keywordLists[group - 1] = std::move(words);
  Rebuild();
}

TColor TVelSyntax::KeywordColor(int group) const {
  CheckGroup(group);
  return m_keywordColors[group - 1];
}

void TVelSyntax::SetKeywordColor(int group, TColor v) {
  CheckGroup(group);
  // No Rebuild here: keyword entries hold the colour copied at the last Rebuild, so a change shows
  // only after the next one.
  m_keywordColors[group - 1] = v;
}

TFontStyles TVelSyntax::KeywordStyles(int group) const {
  CheckGroup(group);
  return m_keywordStyles[group - 1];
}

void TVelSyntax::SetKeywordStyles(int group, TFontStyles v) {
  CheckGroup(group);
  // Likewise the derived fonts keep the old style until Rebuild.
  m_keywordStyles[group - 1] = v;
}

void TVelSyntax::SetOperator(std::vector<std::string> ops) {
  m_operator = std::move(ops);
  Rebuild();
}

void TVelSyntax::AssignFont(const TVelSyntaxFont& font) {
  m_fonts[sfBase] = font;
  Rebuild();
}

uint32_t TVelSyntax::Hash(std::string_view text, bool upperCase) {
  uint32_t h = 0;
  // Walks from the last byte to the first; for "ab": h = 0 * 33 + 98 = 98, then 98 * 33 + 97 =
  // 3331. Unsigned arithmetic wraps modulo 2^32 on long words.
  for (size_t i = text.size(); i-- > 0;) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (upperCase) b = AsciiUpper(b);
    h = h * 33u + b;
  }
  return h;
}

void TVelSyntax::Rebuild() {
  const TVelSyntaxFont& base = m_fonts[sfBase];
  // Each element font is the base font with only its style replaced, so name, size and charset
  // always follow the base.
  auto derive = [&](TVelSyntaxFontIndex index, TFontStyles styles) {
    TVelSyntaxFont f = base;
    f.Style = styles;
    m_fonts[index] = f;
  };
  for (int g = 0; g < KeywordGroups; ++g)
    derive(static_cast<TVelSyntaxFontIndex>(sfKeyword1 + g), m_keywordStyles[g]);
  derive(sfOperator, m_operatorStyles);
  derive(sfComment, m_commentStyles);
  derive(sfString, m_stringStyles);
  derive(sfNumber, m_numberStyles);

  m_keywords.clear();
  // Case-insensitive definitions store the upper-cased word and its folded hash; FindKeyword folds
  // the looked-up word the same way.
  const bool fold = !m_caseSensitive;
  auto add = [&](const std::vector<std::string>& list, TColor color, TVelSyntaxFontIndex font) {
    for (const std::string& word : list) {
      TVelKeywordEntry e;
      e.Hash = Hash(word, fold);
      e.Color = color;
      e.Font = font;
      e.Text = fold ? AsciiUpperText(word) : word;
      m_keywords.push_back(std::move(e));
    }
  };
  for (int g = 0; g < KeywordGroups; ++g)
    add(m_keywordLists[g], m_keywordColors[g], static_cast<TVelSyntaxFontIndex>(sfKeyword1 + g));
  // Groups are added before operators, so among entries of equal hash the stable sort keeps group
  // 1 first and operators last.
  add(m_operator, m_operatorColor, sfOperator);
  // Stable, so that of equal words the lower group wins.
  std::stable_sort(m_keywords.begin(), m_keywords.end(),
                   [](const TVelKeywordEntry& a, const TVelKeywordEntry& b) { return a.Hash < b.Hash; });

  ComputeSets();
  // Raised only after the list and sets are complete, so a listener reads a consistent state.
  if (OnChange) OnChange();
}

void TVelSyntax::ComputeSets() {
  m_delimiterSet = StrToCharSet(m_delimiter);
  m_specialStartSet = TCharSet{};
  m_specialStartSet.Include(uint8_t('.'));
  // A dot or digit may start a number, so these bytes are special starts alongside the first bytes
  // of comment markers, string characters and the hex prefix.
  m_specialStartSet.IncludeRange('0', '9');
  for (const std::string* s : {&m_lineComment1, &m_lineComment2, &m_blockCommentStart1, &m_blockCommentStart2,
                               &m_blockCommentEnd1, &m_blockCommentEnd2, &m_stringChar, &m_hexPrefix})
    m_specialStartSet += StrToCharSet(*s);
  m_commentCharSet = TCharSet{};
  // Only block-comment delimiters count; line-comment markers are left out of this set.
  for (const std::string* s : {&m_blockCommentStart1, &m_blockCommentEnd1, &m_blockCommentStart2, &m_blockCommentEnd2})
    m_commentCharSet += StrToCharSet(*s);
  m_operatorCharSet = TCharSet{};
  for (const std::string& op : m_operator) m_operatorCharSet += StrToCharSet(op);

  for (int b = 0; b < 256; ++b) {
    const uint8_t c = static_cast<uint8_t>(b);
    uint8_t cls = 0;
    if (m_delimiterSet.Contains(c)) cls |= bcDelimiter;
    if (m_specialStartSet.Contains(c)) cls |= bcSpecial;
    if (m_operatorCharSet.Contains(c)) cls |= bcOperator;
    const bool bracket = c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
    const bool space = c == ' ' || c == '\t';
    if (bracket) cls |= bcBracket;
    if (space) cls |= bcSpace;
    // Blanks, brackets and delimiter or special bytes end a word unless they are word bytes:
    // digits are special yet stay inside words such as x1, and with the default delimiters '_'
    // does too.
    if ((space || bracket || (cls & (bcDelimiter | bcSpecial))) && !IsWordByte(c)) cls |= bcWordStop;
    // Plain delimiters only: a byte that may start something special, such as the dot, is kept out
    // of a delimiter run.
    if ((cls & bcDelimiter) && !(cls & bcSpecial) && !space && !bracket) cls |= bcDelimRun;
    m_class[b] = cls;
  }
}

bool TVelSyntax::FindKeyword(std::string_view word, TColor& color, TVelSyntaxFontIndex& font) const {
  const bool fold = !m_caseSensitive;
  const uint32_t h = Hash(word, fold);
  // lower_bound finds the first entry with this hash; the loop then compares the text of each
  // entry sharing it, so colliding words stay apart.
  auto it = std::lower_bound(m_keywords.begin(), m_keywords.end(), h,
                             [](const TVelKeywordEntry& e, uint32_t v) { return e.Hash < v; });
  for (; it != m_keywords.end() && it->Hash == h; ++it) {
    if (it->Text.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i) {
      uint8_t b = static_cast<uint8_t>(word[i]);
      if (fold) b = AsciiUpper(b);
      same = b == static_cast<uint8_t>(it->Text[i]);
    }
    if (same) {
      color = it->Color;
      font = it->Font;
      return true;
    }
  }
  // On a miss the outputs still get defined values, clNone and the base font.
  color = clNone;
  font = sfBase;
  return false;
}

TCharSet TVelSyntax::WordDelimiters() const {
  TCharSet s = StrToCharSet(m_delimiter);
  s.Include(uint8_t(' '));
  return s;
}

bool TVelSyntax::TouchesComment(std::string_view text) const {
  for (char c : text)
    if (m_commentCharSet.Contains(c)) return true;
  return false;
}

bool TVelSyntax::EndsWithBlockBegin(std::string_view head) const {
  if (m_blockBegin.empty()) return false;
  const std::string_view trimmed = TrimControl(head);
  if (m_caseSensitive) return EndsWith(trimmed, m_blockBegin);
  const CodePage& cp = CodePage::Ansi();
  // Case-insensitive matching upper-cases both sides through the ANSI code page rather than the
  // ASCII folding used for keywords.
  return EndsWith(cp.UpperCase(trimmed), cp.UpperCase(m_blockBegin));
}

void TVelSyntax::Assign(const TVelSyntax& other) {
  m_syntaxName = other.m_syntaxName;
  m_extensions = other.m_extensions;
  m_author = other.m_author;
  m_caseSensitive = other.m_caseSensitive;
  m_delimiter = other.m_delimiter;
  m_lineComment1 = other.m_lineComment1;
  m_lineComment2 = other.m_lineComment2;
  m_blockCommentStart1 = other.m_blockCommentStart1;
  m_blockCommentEnd1 = other.m_blockCommentEnd1;
  m_blockCommentStart2 = other.m_blockCommentStart2;
  m_blockCommentEnd2 = other.m_blockCommentEnd2;
  m_commentColor = other.m_commentColor;
  m_commentStyles = other.m_commentStyles;
  m_keywordLists = other.m_keywordLists;
  m_keywordColors = other.m_keywordColors;
  m_keywordStyles = other.m_keywordStyles;
  m_operator = other.m_operator;
  m_operatorColor = other.m_operatorColor;
  m_operatorStyles = other.m_operatorStyles;
  m_stringChar = other.m_stringChar;
  m_stringColor = other.m_stringColor;
  m_stringStyles = other.m_stringStyles;
  m_numberColor = other.m_numberColor;
  m_numberStyles = other.m_numberStyles;
  m_hexPrefix = other.m_hexPrefix;
  m_blockBegin = other.m_blockBegin;
  m_blockEnd = other.m_blockEnd;
  // Only the base font is copied: Rebuild derives the other fonts from it and the copied styles.
  // OnChange stays this object's own and fires at that Rebuild.
  m_fonts[sfBase] = other.m_fonts[sfBase];
  Rebuild();
}
