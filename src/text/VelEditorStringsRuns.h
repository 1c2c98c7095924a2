// The walk over the text as saving joins it, shared by saving and by snapshots. A template so
// that neither pays a call per line: a 100 MB document has two million of them.
#pragma once

#include "text/VelEditorStrings.h"

namespace vel_runs_detail {
// A line break is one or two bytes: compared inline, a library call would cost more.
inline bool SameBytes(const char* p, std::string_view bytes) {
  for (size_t k = 0; k < bytes.size(); ++k)
    if (p[k] != bytes[k]) return false;
  return true;
}
}  // namespace vel_runs_detail

template <class Run, class Edited>
void TVelEditorStrings::WalkAnsiRuns(Run&& run, Edited&& edited) const {
  const std::string_view brk = LineBreakText();
  // A run is a stretch of one loaded buffer that already holds the lines and their breaks as
  // they are to be written; an unchanged document is a single run, written without a copy.
  const char* runStart = nullptr;
  size_t runLength = 0;
  const char* bufferEnd = nullptr;
  auto flush = [&] {
    if (runLength) run(std::string_view(runStart, runLength));
    runLength = 0;
  };
  auto bufferEndOf = [&](const char* p) -> const char* {
    for (const auto& b : m_buffers)
      if (p >= b.get() && p < b.get() + b.Size) return b.get() + b.Size;
    return nullptr;
  };
  const size_t n = m_lines.size();
  for (size_t i = 0; i < n; ++i) {
    const Line& line = m_lines[i];
    const std::string_view text = line.Text();
    const std::string_view tail = i + 1 >= n || !Breaked(i + 1) ? brk : std::string_view();
    if (!line.Owned() && text.data()) {
      if (!(runLength && text.data() == runStart + runLength && text.data() < bufferEnd)) {
        flush();
        runStart = text.data();
        bufferEnd = bufferEndOf(runStart);
      }
      const char* after = text.data() + text.size();
      if (bufferEnd && static_cast<size_t>(bufferEnd - after) >= tail.size() && vel_runs_detail::SameBytes(after, tail)) {
        runLength += text.size() + tail.size();
        continue;
      }
      runLength += text.size();  // the line is in the buffer, its break is not
      flush();
      run(tail);
      continue;
    }
    flush();
    edited(text, tail);
  }
  flush();
}
