// Helpers shared by the view tests: a C-like definition and a compact picture of the runs.
#pragma once

#include <string>
#include <vector>

#include "view/VelSyntax.h"

namespace testutil {

// The look of a run as one short tag: "-" default, "C" comment, "S" string, "N" number,
// "O" operator group, "K1".."K6" keyword groups.
inline std::string Look(const TVelTokenRun& run) {
  switch (run.Font) {
    case sfBase: return "-";
    case sfComment: return "C";
    case sfString: return "S";
    case sfNumber: return "N";
    case sfOperator: return "O";
    default: {
      std::string tag(1, 'K');
      tag.push_back(static_cast<char>('1' + (run.Font - sfKeyword1)));
      return tag;
    }
  }
}

// "text|look" per run, joined with " ~ ".
inline std::string Picture(const std::vector<TVelTokenRun>& runs) {
  std::string out;
  for (const TVelTokenRun& r : runs) {
    if (!out.empty()) out += " ~ ";
    out += std::string(r.Text) + "|" + Look(r);
  }
  return out;
}

inline void MakeCLike(TVelSyntax& s) {
  s.SetDelimiter("!\"$%&'()*+,-./:;<=>?@[\\]^`{|}~");  // no '_' and no '#'
  s.SetLineComment1("//");
  s.SetBlockCommentStart1("/*");
  s.SetBlockCommentEnd1("*/");
  s.SetStringChar("\"");
  s.SetHexPrefix("0x");
  s.SetKeyword(1, {"int", "return", "if"});
  s.SetKeyword(3, {"#include"});
  s.SetOperator({"=", "+", "==", "<", ">", ";", "-", "/", "*"});
}

}  // namespace testutil
