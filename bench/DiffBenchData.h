// Generated file pairs shared by the difference benchmarks: code-like text and a copy with a
// given share of its lines changed in scattered places.
#pragma once

#include <random>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Code-like text: a third of the lines are common ones ("}", blank, …) that repeat
// thousands of times, the rest are distinct.
inline Lines MakeFile(int count, std::mt19937& rng) {
  static const char* const common[] = {"", "}", "{", "    return 0;", "  }", "    break;", "#endif", "  else"};
  std::uniform_int_distribution<int> pick(0, 99);
  Lines lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int p = pick(rng);
    if (p < 33) {
      lines.emplace_back(common[p % 8]);
    } else {
      std::string s = "    value_";
      s += std::to_string(i);
      s += " = compute(state, ";
      s += std::to_string(p);
      s += ");";
      lines.push_back(std::move(s));
    }
  }
  return lines;
}

// Changes about `percent` of the lines in scattered places: replaced, deleted or inserted.
inline Lines Scatter(const Lines& base, double percent, std::mt19937& rng) {
  std::uniform_real_distribution<double> roll(0, 100);
  std::uniform_int_distribution<int> kind(0, 2);
  Lines out;
  out.reserve(base.size() + base.size() / 50);
  int serial = 0;
  for (const std::string& line : base) {
    if (roll(rng) >= percent) {
      out.push_back(line);
      continue;
    }
    std::string changed = "    edited_";
    changed += std::to_string(serial++);
    switch (kind(rng)) {
      case 0: out.push_back(changed); break;                     // replaced
      case 1: break;                                             // deleted
      default: out.push_back(changed); out.push_back(line); break;  // inserted
    }
  }
  return out;
}

