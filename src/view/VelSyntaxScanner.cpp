// The line scanner of a syntax definition: tokens, their looks and the merged runs.
#include <algorithm>

#include "view/VelSyntax.h"

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(uint8_t c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string_view TrimControl(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

// position is 1-based, and 0 or less starts at the first byte. Position 1 on "ab c" scans "ab",
// sets m_token to it and returns position 3.
TVelTokenKind TVelSyntax::NextToken(std::string_view line, int& position) {
  size_t offset = position > 0 ? static_cast<size_t>(position - 1) : 0;
  const size_t start = offset;
  const TVelTokenKind kind = NextAt(line, offset);
  m_token = line.substr(start, offset - start);
  position = static_cast<int>(offset) + 1;
  return kind;
}

bool TVelSyntax::StartsCommentAt(std::string_view line, size_t offset) const {
  // The class check is a cheap filter before the four prefix comparisons. offset must lie inside
  // the line.
  if (!(m_class[static_cast<uint8_t>(line[offset])] & bcSpecial)) return false;
  return StartsAt(line, offset, m_lineComment1) || StartsAt(line, offset, m_lineComment2) ||
         StartsAt(line, offset, m_blockCommentStart1) || StartsAt(line, offset, m_blockCommentStart2);
}

TVelTokenKind TVelSyntax::ScanInComment(std::string_view line, size_t& offset) {
  // The first closer in this order that occurs anywhere from offset decides. The second is
  // consulted only when the first is empty or absent from the rest of the line.
  for (const std::string* closer : {&m_blockCommentEnd1, &m_blockCommentEnd2}) {
    if (closer->empty()) continue;
    const size_t at = line.find(*closer, offset);
    if (at == std::string_view::npos) continue;
    if (at == offset) {
      offset += closer->size();
      return stkCommentEnd;
    }
    // The text before the closer is returned alone, so the next call returns the closer as
    // stkCommentEnd.
    offset = at;
    return stkText;
  }
  offset = line.size();
  return stkText;
}

TVelTokenKind TVelSyntax::NextAt(std::string_view line, size_t& p) {
  const size_t n = line.size();
  if (p >= n) return stkText;
  // Inside a block comment only the closers are recognised, not openers, strings or numbers.
  if (m_scan.InBlockComment) return ScanInComment(line, p);

  const uint8_t c = static_cast<uint8_t>(line[p]);
  const uint8_t cls = m_class[c];
  if (cls & bcSpace) {
    while (p < n && (m_class[static_cast<uint8_t>(line[p])] & bcSpace)) ++p;
    return stkSpace;
  }
  // Only a one-byte string character is recognised.
  if (m_stringChar.size() == 1 && c == static_cast<uint8_t>(m_stringChar[0])) {
    ++p;
    return stkStringQuote;
  }
  if (cls & bcSpecial) {
    if (StartsAt(line, p, m_hexPrefix)) {
      p += m_hexPrefix.size();
      // A prefix with no hex digit after it is plain text of the prefix's length. With the prefix
      // "$", "$1F" is one number of three bytes.
      if (p >= n || !IsHexDigit(static_cast<uint8_t>(line[p]))) return stkText;
      while (p < n && IsHexDigit(static_cast<uint8_t>(line[p]))) ++p;
      return stkNumber;
    }
    if (IsDigit(c)) {
      while (p < n && (IsDigit(static_cast<uint8_t>(line[p])) || line[p] == '.')) ++p;
      return stkNumber;
    }
    struct Opener {
      const std::string* Text;
      TVelTokenKind Kind;
    };
    // Closers match outside a comment too, and ParseLine then emits them as ordinary runs.
    const Opener openers[] = {{&m_lineComment1, stkLineComment},    {&m_lineComment2, stkLineComment},
                              {&m_blockCommentStart1, stkCommentStart}, {&m_blockCommentStart2, stkCommentStart},
                              {&m_blockCommentEnd1, stkCommentEnd},   {&m_blockCommentEnd2, stkCommentEnd}};
    for (const Opener& o : openers) {
      if (StartsAt(line, p, *o.Text)) {
        p += o.Text->size();
        return o.Kind;
      }
    }
  }
  if (cls & bcBracket) {
    ++p;
    return stkBracket;
  }
  if (cls & bcDelimiter) {
    ++p;
    if (cls & bcOperator) {
      // An operator run stops where a comment begins, so 'a=//x' still shows its comment.
      while (p < n && (m_class[static_cast<uint8_t>(line[p])] & bcOperator) && !StartsCommentAt(line, p)) ++p;
      return stkOperator;
    }
    while (p < n && (m_class[static_cast<uint8_t>(line[p])] & bcDelimRun)) ++p;
    return stkText;
  }
  // A word takes at least one byte and runs up to the next word-stop byte.
  ++p;
  while (p < n && !(m_class[static_cast<uint8_t>(line[p])] & bcWordStop)) ++p;
  return stkText;
}

void TVelSyntax::Emit(TVelTokenKind kind, size_t start, size_t length) {
  TColor color = clNone;
  TVelSyntaxFontIndex font = sfBase;
  // Strings come first, then comments, then numbers. Only text, bracket and operator tokens are
  // looked up as keywords; all others keep clNone and the base font.
  if (m_scan.InString) {
    color = m_stringColor;
    font = sfString;
  } else if (m_scan.InBlockComment || m_scan.InLineComment) {
    color = m_commentColor;
    font = sfComment;
  } else if (kind == stkNumber) {
    color = m_numberColor;
    font = sfNumber;
  } else if (kind == stkText || kind == stkBracket || kind == stkOperator) {
    FindKeyword(TrimControl(std::string_view(m_line).substr(start, length)), color, font);
  }
  if (!m_tokens.empty()) {
    TVelTokenRun& last = m_tokens.back();
    // Tokens arrive in order and back to back within m_line, so lengthening the last run covers
    // exactly the new bytes.
    if (last.Color == color && last.Kind == kind && last.Font == font) {
      last.Text = std::string_view(last.Text.data(), last.Text.size() + length);
      return;
    }
  }
  TVelTokenRun run;
  // Runs are views into m_line and stay valid only until the next ParseLine reassigns it.
  run.Text = std::string_view(m_line).substr(start, length);
  run.Color = color;
  run.Font = font;
  run.Kind = kind;
  run.Start = static_cast<int>(start);
  m_tokens.push_back(run);
}

void TVelSyntax::ParseLine(std::string_view line, bool& inComment, int& commentDepth) {
  m_tokens.clear();
  // An empty line leaves inComment and commentDepth as they were passed in.
  if (line.empty()) return;
  // The line is copied so that the runs point into storage the definition owns.
  m_line.assign(line.data(), line.size());
  const std::string_view text = m_line;
  const size_t n = text.size();
  m_scan = ScanState{};
  m_scan.InBlockComment = inComment;
  m_scan.Depth = std::clamp(commentDepth, 0, MaxCommentDepth);

  size_t p = 0;
  while (p < n) {
    const size_t start = p;
    const TVelTokenKind kind = NextAt(text, p);
    switch (kind) {
      case stkStringQuote: {
        m_scan.InString = true;
        // A string runs to the next string character or to the end of the line. No escape byte is
        // treated specially, and a string does not carry over to the next line.
        const size_t close = text.find(m_stringChar[0], p);
        p = close == std::string_view::npos ? n : close + 1;
        Emit(kind, start, p - start);
        m_scan.InString = false;
        break;
      }
      case stkLineComment:
        m_scan.InLineComment = true;
        p = n;
        Emit(kind, start, p - start);
        break;
      case stkCommentStart:
        // The flag is set before Emit so the opener itself gets the comment colour. The closer
        // below is emitted before the flag clears, for the same reason.
        m_scan.InBlockComment = true;
        Emit(kind, start, p - start);
        m_scan.Depth = std::min(m_scan.Depth + 1, MaxCommentDepth);
        break;
      case stkCommentEnd:
        if (m_scan.InBlockComment) {
          Emit(kind, start, p - start);
          // Computed without wrap-around: a stored depth of 0 inside a comment still ends it.
          m_scan.Depth = std::max(m_scan.Depth - 1, 0);
          if (m_scan.Depth == 0) m_scan.InBlockComment = false;
          break;
        }
        // Outside a comment a closer is an ordinary run with base styling.
        Emit(kind, start, p - start);
        break;
      default: Emit(kind, start, p - start); break;
    }
    // Ends up holding the last token of the line.
    m_token = text.substr(start, p - start);
  }
  // Handed back so the next line starts in the same comment state.
  inComment = m_scan.InBlockComment;
  commentDepth = m_scan.Depth;
}

TVelCommentSkim TVelSyntax::CommentSkim() const {
  TVelCommentSkim skim;
  for (const std::string* d : {&m_blockCommentStart1, &m_blockCommentStart2, &m_blockCommentEnd1, &m_blockCommentEnd2}) {
    if (d->empty()) continue;
    skim.Delimiters.push_back(*d);
    // A delimiter that contains a blank sets the flag.
    if (d->find(' ') != std::string::npos) skim.BlankInDelimiter = true;
  }
  if (skim.Delimiters.empty()) return skim;
  // A byte found in every delimiter: a line without it holds none of them (one memchr). A
  // byte of the line comments is the last choice: in C it starts every "//" comment.
  const std::string lineComments = m_lineComment1 + m_lineComment2;
  for (unsigned char c : skim.Delimiters.front()) {
    bool everywhere = true;
    for (const std::string& d : skim.Delimiters) everywhere = everywhere && d.find(static_cast<char>(c)) != std::string::npos;
    if (!everywhere) continue;
    const bool rare = lineComments.find(static_cast<char>(c)) == std::string::npos;
    if (skim.KeyByte < 0 || rare) skim.KeyByte = c;
    if (rare) break;
  }
  return skim;
}
