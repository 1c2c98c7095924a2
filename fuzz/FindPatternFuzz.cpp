// Find patterns as the find dialogs and find in files take them: plain or regular expression,
// match case, whole words, backwards; matched, counted and replaced over a text. The whole-file
// candidate search must never skip a line that the line search matches.
#include <vector>

#include "fuzz/FuzzInput.h"
#include "search/SearchMatcher.h"
#include "text/CodePage.h"
#include "text/VelFind.h"

namespace {

// A line of the text as the bytes from start up to end, with its break characters left out.
struct TLine {
  size_t start, end;
};

// CR, LF and CRLF each end a line, and CRLF counts as one break. A text that ends in a break gets
// no empty last line, and an empty text gives no lines. For example, "a\r\nb\n" gives {0,1} and
// {3,4}.
std::vector<TLine> SplitLines(std::string_view text) {
  std::vector<TLine> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back({start, i});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back({start, text.size()});
  return lines;
}

// Each candidate hit marks the line holding it, and the search goes on after that line's break, so
// each line is marked at most once. Every line that FindFirst matches must have been marked.
void CheckCandidates(TSearchMatcher& matcher, std::string_view text) {
  const std::vector<TLine> lines = SplitLines(text);
  std::vector<bool> candidate(lines.size());
  matcher.SetCandidateText(text);
  size_t pos = 0, line = 0;
  while (pos < text.size()) {
    size_t hit = matcher.NextCandidate(text, pos);
    if (hit == std::string_view::npos) break;
    QE_FUZZ_CHECK(hit >= pos && hit <= text.size());
    while (line < lines.size() && lines[line].end < hit) ++line;
    // A hit after the last line, such as the end of a text that ends in a break, belongs to no
    // line.
    if (line == lines.size()) break;
    candidate[line] = true;
    const size_t end = lines[line].end;  // the line's break, or the end of the text
    pos = end + 1;
    // The LF of a CRLF is skipped with its CR, so the next search starts on the next line.
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    ++line;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    int length = 0;
    if (matcher.FindFirst(text.substr(lines[i].start, lines[i].end - lines[i].start), length) > 0)
      QE_FUZZ_CHECK(candidate[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePage::SetAnsi(949);
  TFuzzInput input(data, size);
  // Bit 1 sets match case, 2 whole words, 4 regular expression and 8 backwards. For example, 0x05
  // asks for match case and a regular expression.
  const uint8_t flags = input.Byte();
  TVelFindOptions options;
  options.Set(afoMatchCase, flags & 1);
  options.Set(afoWholeWord, flags & 2);
  options.Set(afoRegular, flags & 4);
  options.Set(afoBackward, flags & 8);
  const std::string_view pattern = input.Piece();
  const std::string_view replacement = input.Piece();
  const std::string_view text = input.Rest();

  TVelFindResults results;
  FindAllInText(text, pattern, DefaultWordDelimiters, results, options);
  std::string replaced;
  int count = 0;
  ReplaceAllInText(text, pattern, replacement, replaced, count, options, DefaultWordDelimiters);
  int length = 0;
  // The search starts from the middle, so a text of 10 bytes gives 6.
  SearchLine(text, pattern, static_cast<int>(text.size() / 2) + 1, options, length, DefaultWordDelimiters);

  TSearchMatcher matcher;
  // The matcher searches forwards only, and a pattern it won't prepare ends the input here.
  if (!matcher.Prepare(pattern, options - TVelFindOptions{afoBackward})) return 0;
  int found = matcher.FindAll(text, results);
  // A negative count is allowed; any other count must equal the number of results.
  QE_FUZZ_CHECK(found < 0 || static_cast<size_t>(found) == results.size());
  std::string out;
  matcher.ReplaceAll(text, replacement, out);
  CheckCandidates(matcher, text);
  return 0;
}
