// Line-based difference engine of the compare window: numbers the lines of two
// lists, takes out lines that cannot match, runs the linear-space middle-snake
// search and hands back the hunks, last hunk first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diff/VelDiffMonitor.h"

class TVelEditorStrings;

// The numbers double as the per-line difference mark of the editor, so the order is fixed.
enum TVelDiffEditScriptKind { descUnchanged = 0, descAddition = 1, descDeletion = 2, descChanged = 3 };

// One hunk. Line0/Line1 are 0-based; with nothing deleted (inserted), Line0 (Line1)
// is the index before which the other side's lines stand.
class TVelDiffEditScript {
 public:
  int Inserted() const { return m_inserted; }
  int Deleted() const { return m_deleted; }
  int Line0() const { return m_line0; }
  int Line1() const { return m_line1; }
  TVelDiffEditScriptKind Kind() const { return m_kind; }
  void SetInserted(int value) { m_inserted = value; }
  void SetDeleted(int value) { m_deleted = value; }
  void SetLine0(int value) { m_line0 = value; }
  void SetLine1(int value) { m_line1 = value; }
  void SetKind(TVelDiffEditScriptKind value) { m_kind = value; }

  void Assign(const TVelDiffEditScript& source) { *this = source; }
  bool operator==(const TVelDiffEditScript&) const = default;

 private:
  int m_inserted = 0;
  int m_deleted = 0;
  int m_line0 = 0;
  int m_line1 = 0;
  TVelDiffEditScriptKind m_kind = descUnchanged;
};

// Hunks in descending order of position: item 0 is nearest the end of the lists.
class TVelDiffEditScripts {
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  const TVelDiffEditScript& Items(int index) const { return m_items.at(static_cast<size_t>(index)); }
  const TVelDiffEditScript& operator[](int index) const { return Items(index); }
  TVelDiffEditScript& Add() { return m_items.emplace_back(); }
  void Clear() { m_items.clear(); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<TVelDiffEditScript> m_items;
};

class TVelDiff {
 public:
  TVelDiff();
  ~TVelDiff();
  TVelDiff(const TVelDiff&) = delete;
  TVelDiff& operator=(const TVelDiff&) = delete;

  bool IgnoreAllSpaces() const { return m_ignoreAllSpaces; }
  bool IgnoreBeginningSpaces() const { return m_ignoreBeginningSpaces; }
  bool IgnoreCase() const { return m_ignoreCase; }
  bool IgnoreTrailingSpaces() const { return m_ignoreTrailingSpaces; }
  bool NoDiscards() const { return m_noDiscards; }
  bool ExpandTab() const { return m_expandTab; }
  int TabSize() const { return m_tabSize; }
  bool UseHeuristic() const { return m_useHeuristic; }
  // Setters only store; the next Compare uses the values.
  void SetIgnoreAllSpaces(bool value) { m_ignoreAllSpaces = value; }
  void SetIgnoreBeginningSpaces(bool value) { m_ignoreBeginningSpaces = value; }
  void SetIgnoreCase(bool value) { m_ignoreCase = value; }
  void SetIgnoreTrailingSpaces(bool value) { m_ignoreTrailingSpaces = value; }
  void SetNoDiscards(bool value) { m_noDiscards = value; }
  void SetExpandTab(bool value) { m_expandTab = value; }
  void SetTabSize(int value) { m_tabSize = value; }
  void SetUseHeuristic(bool value) { m_useHeuristic = value; }

  // Progress and cancellation of the next comparisons (not owned; nullptr for none).
  void SetMonitor(TVelDiffMonitor* monitor) { m_monitor = monitor; }

  // Compares side 0 with side 1 and refills EditScripts. The lines are only read,
  // and only during the call. Raises EVelDiffCancelled when the monitor was cancelled.
  void Compare(std::span<const std::string_view> lines0, std::span<const std::string_view> lines1);
  void Compare(const std::vector<std::string>& lines0, const std::vector<std::string>& lines1);
  // The documents of the compare window, as they stand.
  void Compare(const TVelEditorStrings& lines0, const TVelEditorStrings& lines1);

  const TVelDiffEditScripts& EditScripts() const { return m_editScripts; }

  // The middle-snake search gives way to a row-by-row (bit-parallel) split of its box once
  // it has taken more than minimum + factor × lines × words-of-lines steps; both find a
  // minimal script. Tests lower the limit to run that path on small inputs.
  void SetSearchWorkLimit(int64_t minimum, int64_t factor) {
    m_searchWorkMinimum = minimum;
    m_searchWorkFactor = factor;
  }

  // The line text as the comparison sees it, after the options above.
  std::string NormalizeLine(std::string_view line) const;

 private:
  struct FileData;
  class LineTable;
  struct Box;
  struct Split;

  void BuildClasses(std::span<const std::string_view> lines0, std::span<const std::string_view> lines1);
  void NormalizeInto(std::string_view line, std::string& out) const;
  void DiscardConfusingLines(FileData& side, const FileData& other) const;
  void CompareSeq(int xoff, int xlim, int yoff, int ylim);
  Split MiddleSnake(int xoff, int xlim, int yoff, int ylim);
  bool CutOff(const Box& box, int c, Split& split) const;
  Split LcsSplit(int xoff, int xlim, int yoff, int ylim) const;
  void ShiftBoundaries(FileData& side, const FileData& other) const;
  void BuildReverseScript();
  void CheckCancelled() const;
  void Report(int permille) const;
  // Lines of the core search settled (equal ends or one-sided leaves), for the progress.
  void CoreSettled(int lines);

  bool m_ignoreAllSpaces = false;
  bool m_ignoreBeginningSpaces = false;
  bool m_ignoreCase = false;
  bool m_ignoreTrailingSpaces = false;
  bool m_noDiscards = false;
  bool m_expandTab = false;
  int m_tabSize = 8;
  bool m_useHeuristic = true;
  int64_t m_searchWorkMinimum = 1000000;
  int64_t m_searchWorkFactor = 2;

  std::vector<FileData> m_sides;  // side 0 and side 1 of the last comparison
  int m_classCount = 0;           // classes are 1 … m_classCount
  std::unique_ptr<int[]> m_fdiag;  // forward furthest x per diagonal, during the search only
  std::unique_ptr<int[]> m_bdiag;  // backward furthest x per diagonal
  int m_diagOffset = 0;           // index of diagonal 0 in both vectors
  TVelDiffEditScripts m_editScripts;
  TVelDiffMonitor* m_monitor = nullptr;
  int64_t m_coreSettled = 0;
  int64_t m_coreTotal = 0;
};
