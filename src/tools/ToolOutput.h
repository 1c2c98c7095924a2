// Captured tool output on its way into an output tab: the header and trailer around a run,
// the bytes the child writes turned into lines of the code page, and appending them.
#pragma once

#include <string>
#include <string_view>

class TVelEditor;

// A line of 80 "-", message 62 with the command line, 80 "-" and an empty line; lines end with
// "\n". Code-page text.
std::string ToolOutputHeader(const std::string& commandLine);
// A line break, 80 "-", message 97 with the exit code, message 63, 80 "-", each followed by a
// line break. A run the user stopped says so (message 140) before the trailer.
std::string ToolOutputTrailer(int exitCode, bool stopped);
// A failed start: the system's reason and a line break.
std::string ToolOutputFailure(const std::string& reason);

// One line of tool output in the code page: well-formed UTF-8 that holds non-ASCII characters
// is converted from UTF-8 (characters the code page lacks become "?"); anything else is taken
// as code-page bytes already.
std::string ToolTextToAnsi(std::string_view line);

// Bytes in, code-page text out, with "\n" ending each line. CR LF and a lone CR end a line.
// A character cut at a read boundary (half a UTF-8 sequence or a lone lead byte) and a CR
// that may be the first half of CR LF wait for the next bytes.
class TToolOutputDecoder {
 public:
  void Feed(std::string_view bytes) { m_pending.append(bytes); }
  bool Empty() const { return m_pending.empty(); }
  size_t PendingSize() const { return m_pending.size(); }
  // The text ready to show; final: the output has ended and nothing waits any more. At most
  // about `limit` bytes are taken (up to a line end within them, when there is one), so a
  // flood of output is shown in batches.
  std::string Take(bool final, size_t limit = std::string::npos);

 private:
  std::string m_pending;
};

// Appends text ("\n" between lines) at the end of the editor's lines without recording undo.
// The caret follows when it was on the last line, so a user reading earlier output keeps
// their place.
void AppendOutputText(TVelEditor& editor, std::string_view text);
