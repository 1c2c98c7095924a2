#include "search/ResultDocument.h"

#include <algorithm>
#include <cctype>

#include "search/SearchMessages.h"
#include "text/CodePage.h"

static std::string ToAnsi(const std::string& utf8) { return CodePage::Ansi().FromUtf8(utf8); }

std::vector<std::string> ResultDocumentLines(const TSearchParameters& params,
                                             const std::vector<std::unique_ptr<TVelSearchResults>>& groups,
                                             const TSearchSummary& summary) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back(FormatSearchText(ToAnsi(SearchMsg(56)),
                                   {params.FindText, params.InDirectory ? ToAnsi(params.Directory) : ""}));
  lines.emplace_back();
  int total = 0;
  for (const auto& group : groups) {
    // The file name line has no leading tab, and that is how the parser tells it apart from the
    // result lines under it.
    lines.push_back(ToAnsi(group->FileName()));
    for (int i = 0; i < group->Count(); ++i) {
      const TVelSearchResult& r = group->Items(i);
      // For example, MatchPos 5, LineNo 12 and MatchLength 3 give "\t(5, 12) : 3 : " followed by
      // the line text.
      lines.push_back("\t(" + std::to_string(r.MatchPos) + ", " + std::to_string(r.LineNo) + ") : " +
                      std::to_string(r.MatchLength) + " : " + r.LineString);
    }
    total += group->Count();
    lines.push_back(FormatSearchText(ToAnsi(SearchMsg(109)), {params.FindText, std::to_string(group->Count())}));
    lines.emplace_back();
  }
  lines.emplace_back();
  if (summary.Cancelled)
    lines.push_back(ToAnsi(SearchMsg(72)));
  else
    lines.push_back(ToAnsi(SearchMsg(58, {std::to_string(groups.size()), std::to_string(total),
                                          ElapsedTimeText(summary.ElapsedMs)})));
  return lines;
}

namespace {

// Reads digits at pos; false when there are none.
bool Number(const std::string& s, size_t& pos, int& value) {
  size_t start = pos;
  long v = 0;
  while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    v = v * 10 + (s[pos] - '0');
    // Any value above one billion fails the parse, so the cast to int below cannot overflow.
    if (v > 1'000'000'000) return false;
    ++pos;
  }
  value = static_cast<int>(v);
  return pos > start;
}

bool Literal(const std::string& s, size_t& pos, const char* text) {
  for (; *text; ++text, ++pos)
    if (pos >= s.size() || s[pos] != *text) return false;
  return true;
}

// "(a, b) : c : " at pos.
bool MatchAt(const std::string& s, size_t pos, int& a, int& b, int& c, size_t& end) {
  // pos is taken by value, so a failed attempt leaves the caller's position unchanged. For "\t(5,
  // 12) : 3 : x" at pos 1, this gives a=5, b=12, c=3 and end=15.
  if (!Literal(s, pos, "(") || !Number(s, pos, a) || !Literal(s, pos, ", ") || !Number(s, pos, b) ||
      !Literal(s, pos, ") : ") || !Number(s, pos, c) || !Literal(s, pos, " : "))
    return false;
  end = pos;
  return true;
}

}  // namespace

bool ParseResultDocumentLine(const std::vector<std::string>& lines, int index, TResultLineTarget& target) {
  if (index < 1 || index >= static_cast<int>(lines.size())) return false;
  const std::string& line = lines[index];
  if (line.empty() || line[0] != '\t') return false;
  int a = 0, b = 0, c = 0;
  size_t end = 0, at = line.find('(');
  while (at != std::string::npos && !MatchAt(line, at, a, b, c, end)) at = line.find('(', at + 1);
  if (at == std::string::npos) return false;
  // The loop walks up past empty and tab lines to the nearest file name, and stops at index 2 so
  // the header line is never taken.
  for (int i = index - 1; i >= 2; --i) {
    if (lines[i].empty() || lines[i][0] == '\t') continue;
    target.FileName = lines[i];
    // MatchPos is 1-based, so MatchPos 5 becomes column 4.
    target.Column = a - 1;
    target.LineNo = b;
    target.MatchLength = c;
    target.TextStart = static_cast<int>(end);
    return true;
  }
  return false;
}

bool ResultLineHighlight(const std::string& line, int& start, int& length) {
  int a = 0, b = 0, c = 0;
  size_t end = 0, at = line.find('(');
  while (at != std::string::npos && !MatchAt(line, at, a, b, c, end)) at = line.find('(', at + 1);
  // a below 1 is rejected, because the 0-based offset a - 1 would be negative.
  if (at == std::string::npos || a < 1) return false;
  // In the example, end 15 and a 5 give from 19. The length c is then clipped at the end of the
  // line.
  const size_t from = end + static_cast<size_t>(a - 1);
  if (from > line.size()) return false;
  start = static_cast<int>(from);
  length = static_cast<int>(std::min<size_t>(static_cast<size_t>(c), line.size() - from));
  return true;
}
