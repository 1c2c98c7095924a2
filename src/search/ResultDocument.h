// The plain-text form of search results (a "result document") and how a line of it leads back to
// the match: "\t(MatchPos, LineNo) : MatchLength : line text" under the file's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "search/FindInFiles.h"

// The lines in the code page, from the document's own empty first line to the summary.
std::vector<std::string> ResultDocumentLines(const TSearchParameters& params,
                                             const std::vector<std::unique_ptr<TVelSearchResults>>& groups,
                                             const TSearchSummary& summary);

struct TResultLineTarget {
  std::string FileName;  // as written in the document (code page)
  int LineNo = 0;        // 1-based
  int Column = 0;        // 0-based: MatchPos - 1
  int MatchLength = 0;
  int TextStart = 0;     // 0-based byte offset of the line text after the " : n : " part
};

// The match a line of a result document points to; false when the line is not a result line
// (index 0, no leading tab, no "(a, b) : c : " part, or no file name line above it).
bool ParseResultDocumentLine(const std::vector<std::string>& lines, int index, TResultLineTarget& target);

// The part of a result line to draw inverted (the match inside the quoted line text): 0-based
// byte offset and length. False when the line holds no "(a, b) : c : " part. Offsets are bytes,
// as match positions are, so the mark stays on the match in lines with double-byte characters.
bool ResultLineHighlight(const std::string& line, int& start, int& length);
