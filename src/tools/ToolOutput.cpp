/*
 * Builds the text framing a tool run and turns raw output bytes into code-page lines for an
 * editor. Bytes collect in TToolOutputDecoder through Feed. Each Take converts the complete part
 * line by line with ToolTextToAnsi and keeps back only the bytes WaitingTail says may still depend
 * on later input. AppendOutputText then adds the converted text to the end of an output editor.
 */
#include "tools/ToolOutput.h"


#include "app/VelMultiLanguage.h"
#include "text/CodePage.h"
#include "text/Utf8.h"
#include "text/VelEditor.h"

namespace {

const std::string Dashes(80, '-');

std::string Ansi(const std::string& utf8) { return CodePage::Ansi().FromUtf8(utf8); }

bool HasHighBytes(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// Bytes at the end of a piece that cannot be decoded yet: an unfinished UTF-8 sequence, or a
// lead byte of the code page waiting for its trail byte.
size_t WaitingTail(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (IsWellFormedUtf8(bytes, text.size())) return 0;
  // UTF-8: a lead byte within the last three bytes whose sequence is longer than what follows
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto b = static_cast<unsigned char>(text[text.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (need > back && IsWellFormedUtf8(bytes, text.size() - back))
      return back;
    // The first non-continuation byte from the end decides. A sequence that is complete or invalid
    // there ends the UTF-8 check.
    break;
  }
  // Code page: walk the characters; a lead byte as the very last byte waits.
  const CodePage& cp = CodePage::Ansi();
  size_t i = 0;
  while (i < text.size()) {
    // As code page, CharLength steps over whole double-byte characters, so a trail byte is never
    // taken for a lead byte. Only a lead byte in the very last position waits.
    if (i + 1 == text.size() && cp.IsLeadByte(static_cast<unsigned char>(text[i]))) return 1;
    i += static_cast<size_t>(cp.CharLength(text, i));
  }
  return 0;
}

}  // namespace

std::string ToolOutputHeader(const std::string& commandLine) {
  return Dashes + "\n" + Ansi(GetMsg(62, commandLine)) + "\n" + Dashes + "\n\n";
}

std::string ToolOutputTrailer(int exitCode, bool stopped) {
  std::string out = "\n";
  if (stopped) out += Ansi(GetMsg(140)) + "\n";
  out += Dashes + "\n" + Ansi(GetMsg(97)) + std::to_string(exitCode) + "\n" + Ansi(GetMsg(63)) + "\n" + Dashes + "\n";
  return out;
}

std::string ToolOutputFailure(const std::string& reason) { return Ansi(reason) + "\n"; }

std::string ToolTextToAnsi(std::string_view line) {
  // Pure ASCII and text that is not well-formed UTF-8 pass through unchanged.
  if (!HasHighBytes(line) || !IsWellFormedUtf8(reinterpret_cast<const unsigned char*>(line.data()), line.size()))
    return std::string(line);
  return CodePage::Ansi().FromUtf8(line);
}

std::string TToolOutputDecoder::Take(bool final, size_t limit) {
  std::string_view all(m_pending);
  // Over the limit, the batch ends after the last "\n" within the first `limit` bytes, or exactly
  // at `limit` when there is none. final is cleared because bytes remain.
  if (all.size() > limit) {
    const size_t lastBreak = all.substr(0, limit).find_last_of('\n');
    all = all.substr(0, lastBreak == std::string_view::npos ? limit : lastBreak + 1);
    final = false;
  }
  size_t ready = all.size();
  if (!final) {
    if (!all.empty() && all.back() == '\r') --ready;  // maybe the first half of CR LF
    const size_t lastBreak = all.substr(0, ready).find_last_of("\r\n");
    const size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    // Only the last, unfinished line is checked for a waiting character, because an earlier line
    // break ends any sequence.
    ready -= WaitingTail(all.substr(lineStart, ready - lineStart));
  }
  std::string out;
  out.reserve(ready + 16);
  size_t start = 0;
  while (start < ready) {
    size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos || end >= ready) end = ready;
    // An unfinished line is emitted without "\n", and the next Take continues it, which is why
    // AppendOutputText extends the last line.
    out += ToolTextToAnsi(all.substr(start, end - start));
    if (end >= ready) break;
    out += '\n';
    // CR LF counts as one break only when both bytes are present. A lone CR or LF advances one
    // byte.
    start = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
  }
  // When the loop ends on text without a break, start is not advanced, so max(start, ready)
  // removes exactly what was converted. A withheld CR or tail stays pending.
  m_pending.erase(0, std::min(std::max(start, ready), m_pending.size()));
  return out;
}

void AppendOutputText(TVelEditor& editor, std::string_view text) {
  if (text.empty()) return;
  TVelEditorStrings& lines = editor.Lines();
  editor.BeginUpdate();
  const int last = lines.Count() - 1;
  // Whether the caret follows is decided before the lines change.
  const bool follow = editor.CaretY() >= last;
  const size_t firstBreak = text.find('\n');
  // The text up to the first "\n" extends the current last line, and the rest becomes new lines.
  lines.SetStrings(last, std::string(lines[last]) + std::string(text.substr(0, firstBreak)));
  if (firstBreak != std::string_view::npos) lines.AppendSplitText(text.substr(firstBreak + 1));
  if (follow) {
    const int end = lines.Count() - 1;
    // The caret moves to the end of the new last line, which scrolls the output along.
    editor.SetCaretXY({editor.ExpandedLineLength(end), end});
  }
  editor.EndUpdate();
}
