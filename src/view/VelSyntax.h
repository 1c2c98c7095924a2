// One syntax definition: the words, delimiters and looks that colour a language, its .stx file
// form, and the line scanner that turns a line into coloured runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/VelStrUtils.h"
#include "text/VelTypes.h"

enum TVelTokenKind : uint8_t {
  stkSpace,
  stkNumber,
  stkStringQuote,
  stkLineComment,
  stkCommentStart,
  stkCommentEnd,
  stkText,
  stkOperator,
  stkBracket,
};

// The definition's fonts: the base font and one derived font per element.
enum TVelSyntaxFontIndex : uint8_t {
  sfBase,
  sfKeyword1,  // sfKeyword1 + n - 1 for group n
  sfKeyword2,
  sfKeyword3,
  sfKeyword4,
  sfKeyword5,
  sfKeyword6,
  sfOperator,
  sfComment,
  sfString,
  sfNumber,
  sfFontCount,
};

// A font as the model knows it; the widget maps it onto a real font.
struct TVelSyntaxFont {
  std::string Name = "Courier";
  int Size = 10;      // points
  int Charset = 1;    // default character set
  bool FixedPitch = true;
  TFontStyles Style;
  int Weight() const { return Style.Contains(fsBold) ? 700 : 400; }
  bool operator==(const TVelSyntaxFont&) const = default;
};

struct TVelKeywordEntry {
  uint32_t Hash = 0;
  TColor Color = clNone;
  TVelSyntaxFontIndex Font = sfBase;
  std::string Text;  // compared on a hash hit, so colliding words stay uncoloured
};

// One run of the scanned line. Text points into the definition's copy of the line and stays
// valid until the next ParseLine.
struct TVelTokenRun {
  std::string_view Text;
  TColor Color = clNone;  // clNone: the editor's text colour and the base font
  TVelSyntaxFontIndex Font = sfBase;
  TVelTokenKind Kind = stkText;
  int Start = 0;  // 0-based byte offset in the scanned line
};

// The deepest block-comment nesting the scanner counts: the depth is kept as a byte in the line
// attributes and neither wraps below 0 nor above 255.
constexpr int MaxCommentDepth = 255;

// Passes the comment state over lines that cannot change it: a line without any block-comment
// delimiter ends in the state it starts in, so a jump far into a document costs a byte search
// per line instead of a scan. Valid while the definition it came from is unchanged.
struct TVelCommentSkim {
  std::vector<std::string> Delimiters;  // the non-empty block-comment delimiters
  int KeyByte = -1;                     // a byte every delimiter holds, or -1
  bool BlankInDelimiter = false;        // tab expansion may then make a delimiter
  // True when the line (tabs not expanded) cannot change the state: the in-comment flag stays
  // and the depth becomes what ParseLine would give; false when the line has to be scanned.
  // Inline: a jump calls it for every line it passes.
  bool Passes(std::string_view rawLine, int& commentDepth) const {
    if (rawLine.empty()) return true;  // ParseLine leaves the state of an empty line as it is
    if (BlankInDelimiter && rawLine.find('\t') != std::string_view::npos) return false;
    if (KeyByte < 0 || std::memchr(rawLine.data(), KeyByte, rawLine.size())) {
      for (const std::string& d : Delimiters)
        if (rawLine.find(d) != std::string_view::npos) return false;
    }
    commentDepth = std::clamp(commentDepth, 0, MaxCommentDepth);
    return true;
  }
};

class TVelSyntax {
 public:
  static constexpr int KeywordGroups = 6;

  TVelSyntax();
  TVelSyntax(const TVelSyntax&) = delete;
  TVelSyntax& operator=(const TVelSyntax&) = delete;

  // --- definition properties ---
  const std::string& SyntaxName() const { return m_syntaxName; }
  void SetSyntaxName(std::string_view v) { m_syntaxName = std::string(v); }
  const std::string& Extensions() const { return m_extensions; }
  void SetExtensions(std::string_view v) { m_extensions = std::string(v); }
  const std::string& Author() const { return m_author; }
  void SetAuthor(std::string_view v) { m_author = std::string(v); }
  bool CaseSensitive() const { return m_caseSensitive; }
  void SetCaseSensitive(bool v) { m_caseSensitive = v; }
  const std::string& Delimiter() const { return m_delimiter; }
  // Ignores an empty value; otherwise stores the value followed by one blank.
  void SetDelimiter(std::string_view v);
  const std::string& LineComment1() const { return m_lineComment1; }
  void SetLineComment1(std::string_view v) { m_lineComment1 = std::string(v); }
  const std::string& LineComment2() const { return m_lineComment2; }
  void SetLineComment2(std::string_view v) { m_lineComment2 = std::string(v); }
  const std::string& BlockCommentStart1() const { return m_blockCommentStart1; }
  void SetBlockCommentStart1(std::string_view v) { m_blockCommentStart1 = std::string(v); }
  const std::string& BlockCommentEnd1() const { return m_blockCommentEnd1; }
  void SetBlockCommentEnd1(std::string_view v) { m_blockCommentEnd1 = std::string(v); }
  const std::string& BlockCommentStart2() const { return m_blockCommentStart2; }
  void SetBlockCommentStart2(std::string_view v) { m_blockCommentStart2 = std::string(v); }
  const std::string& BlockCommentEnd2() const { return m_blockCommentEnd2; }
  void SetBlockCommentEnd2(std::string_view v) { m_blockCommentEnd2 = std::string(v); }
  TColor CommentColor() const { return m_commentColor; }
  void SetCommentColor(TColor v) { m_commentColor = v; }
  TFontStyles CommentStyles() const { return m_commentStyles; }
  void SetCommentStyles(TFontStyles v) { m_commentStyles = v; }
  // Keyword groups are numbered 1..6 (Keyword1 … Keyword6); setting a list rebuilds.
  const std::vector<std::string>& Keyword(int group) const;
  void SetKeyword(int group, std::vector<std::string> words);
  TColor KeywordColor(int group) const;
  void SetKeywordColor(int group, TColor v);
  TFontStyles KeywordStyles(int group) const;
  void SetKeywordStyles(int group, TFontStyles v);
  const std::vector<std::string>& Operator() const { return m_operator; }
  void SetOperator(std::vector<std::string> ops);
  TColor OperatorColor() const { return m_operatorColor; }
  void SetOperatorColor(TColor v) { m_operatorColor = v; }
  TFontStyles OperatorStyles() const { return m_operatorStyles; }
  void SetOperatorStyles(TFontStyles v) { m_operatorStyles = v; }
  const std::string& StringChar() const { return m_stringChar; }
  void SetStringChar(std::string_view v) { m_stringChar = std::string(v); }
  TColor StringColor() const { return m_stringColor; }
  void SetStringColor(TColor v) { m_stringColor = v; }
  TFontStyles StringStyles() const { return m_stringStyles; }
  void SetStringStyles(TFontStyles v) { m_stringStyles = v; }
  TColor NumberColor() const { return m_numberColor; }
  void SetNumberColor(TColor v) { m_numberColor = v; }
  TFontStyles NumberStyles() const { return m_numberStyles; }
  void SetNumberStyles(TFontStyles v) { m_numberStyles = v; }
  const std::string& HexPrefix() const { return m_hexPrefix; }
  void SetHexPrefix(std::string_view v) { m_hexPrefix = std::string(v); }
  const std::string& BlockBegin() const { return m_blockBegin; }
  void SetBlockBegin(std::string_view v) { m_blockBegin = std::string(v); }
  const std::string& BlockEnd() const { return m_blockEnd; }
  void SetBlockEnd(std::string_view v) { m_blockEnd = std::string(v); }

  std::function<void()> OnChange;  // raised at the end of every Rebuild

  // --- compiled state ---
  void AssignFont(const TVelSyntaxFont& font);
  const TVelSyntaxFont& BaseFont() const { return m_fonts[sfBase]; }
  const TVelSyntaxFont& Font(TVelSyntaxFontIndex index) const { return m_fonts[index]; }
  void Rebuild();
  const std::vector<TVelKeywordEntry>& KeywordList() const { return m_keywords; }
  const TCharSet& DelimiterSet() const { return m_delimiterSet; }
  const TCharSet& SpecialStartSet() const { return m_specialStartSet; }
  const TCharSet& CommentCharSet() const { return m_commentCharSet; }
  const TCharSet& OperatorCharSet() const { return m_operatorCharSet; }

  // Hash of a text: bytes from the last to the first, hash = hash * 33 + byte (32-bit).
  static uint32_t Hash(std::string_view text, bool upperCase = false);
  // A keyword or operator entry's colour and font; clNone and the base font when the word is
  // not an entry. Returns whether it is one.
  bool FindKeyword(std::string_view word, TColor& color, TVelSyntaxFontIndex& font) const;

  // Separators of the editor's word operations: a blank plus the delimiter characters.
  TCharSet WordDelimiters() const;
  // Whether changed text can move comment boundaries (it holds a block-comment character).
  bool TouchesComment(std::string_view text) const;
  // Whether the text left of the caret, trimmed, ends with BlockBegin (auto-indent).
  bool EndsWithBlockBegin(std::string_view head) const;

  // --- .stx files ---
  // Missing files raise EFileError like any other read failure; callers check existence first.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;
  void LoadFromStrings(const std::vector<std::string>& lines);
  void SaveToStrings(std::vector<std::string>& lines) const;
  // Copies every definition property (not OnChange) and rebuilds.
  void Assign(const TVelSyntax& other);

  // --- scanner ---
  // Scans one line (tabs already expanded) from the given state; fills Tokens and returns the
  // state at the end of the line.
  void ParseLine(std::string_view line, bool& inComment, int& commentDepth);
  const std::vector<TVelTokenRun>& Tokens() const { return m_tokens; }
  // What a line must hold to change the comment state (see TVelCommentSkim).
  TVelCommentSkim CommentSkim() const;
  // Reads one token at 1-based position and advances past it; the text is TokenText().
  TVelTokenKind NextToken(std::string_view line, int& position);
  std::string_view TokenText() const { return m_token; }

 private:
  friend struct TVelSyntaxProperties;
  enum ByteClass : uint8_t {
    bcDelimiter = 1,
    bcSpecial = 2,
    bcOperator = 4,
    bcBracket = 8,
    bcSpace = 16,
    bcWordStop = 32,   // ends a word (step 9)
    bcDelimRun = 64,   // continues a run of plain delimiters (step 8)
  };
  struct ScanState {
    bool InString = false;
    bool InLineComment = false;
    bool InBlockComment = false;
    int Depth = 0;
  };

  void ComputeSets();
  bool StartsAt(std::string_view line, size_t offset, const std::string& text) const {
    return !text.empty() && line.compare(offset, text.size(), text) == 0;
  }
  bool StartsCommentAt(std::string_view line, size_t offset) const;
  TVelTokenKind NextAt(std::string_view line, size_t& offset);
  TVelTokenKind ScanInComment(std::string_view line, size_t& offset);
  void Emit(TVelTokenKind kind, size_t start, size_t length);

  std::string m_syntaxName, m_extensions, m_author;
  bool m_caseSensitive = true;
  std::string m_delimiter;
  std::string m_lineComment1, m_lineComment2;
  std::string m_blockCommentStart1, m_blockCommentEnd1, m_blockCommentStart2, m_blockCommentEnd2;
  TColor m_commentColor = clBlue;
  TFontStyles m_commentStyles;
  std::array<std::vector<std::string>, KeywordGroups> m_keywordLists;
  std::array<TColor, KeywordGroups> m_keywordColors{clGreen, clNavy, clBlack, clBlack, clBlack, clBlack};
  std::array<TFontStyles, KeywordGroups> m_keywordStyles{};
  std::vector<std::string> m_operator;
  TColor m_operatorColor = clBlack;
  TFontStyles m_operatorStyles;
  std::string m_stringChar;
  TColor m_stringColor = clAqua;
  TFontStyles m_stringStyles;
  TColor m_numberColor = clPurple;
  TFontStyles m_numberStyles;
  std::string m_hexPrefix;
  std::string m_blockBegin, m_blockEnd;

  std::array<TVelSyntaxFont, sfFontCount> m_fonts;
  std::vector<TVelKeywordEntry> m_keywords;
  TCharSet m_delimiterSet, m_specialStartSet, m_commentCharSet, m_operatorCharSet;
  std::array<uint8_t, 256> m_class{};

  std::string m_line;  // the scanned line; runs and the token point into it
  std::string_view m_token;
  ScanState m_scan;
  std::vector<TVelTokenRun> m_tokens;
};
