#include "printing/VelPrintNoteText.h"

#include <algorithm>
#include <vector>

#include "app/QuorEditUtils.h"

std::string ExpandPrintNote(std::string_view text, const TVelPrintNoteContext& context) {
  struct Replacement {
    size_t At;
    size_t Length;
    std::string Value;
  };
  const std::pair<const char*, std::string> values[] = {
      {"%d%", context.Date},
      {"%t%", context.Time},
      {"%F%", context.FileName},
      {"%f%", ExtractFileName(context.FileName)},
      {"%p%", std::to_string(context.Page)},
      {"%P%", std::to_string(context.PageCount)},
  };
  // Every placeholder is found in the text as typed; replacing them one after another would
  // find a "%p%" that a file name brought in.
  std::vector<Replacement> found;
  for (const auto& [placeholder, value] : values) {
    const size_t at = text.find(placeholder);
    if (at != std::string_view::npos) found.push_back({at, 3, value});
  }
  std::sort(found.begin(), found.end(), [](const Replacement& a, const Replacement& b) { return a.At < b.At; });
  std::string out;
  size_t pos = 0;
  for (const Replacement& r : found) {
    if (r.At < pos) continue;  // overlaps the previous one ("%d%t%"): the earlier wins
    out.append(text.substr(pos, r.At - pos));
    out += r.Value;
    pos = r.At + r.Length;
  }
  out.append(text.substr(pos));
  return out;
}
