// Shared helpers of the editor model tests: a recording view and text shortcuts.
#pragma once

#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelMemoryClipboard.h"

struct RecordingView : IVelEditorView {
  int invalidations = 0;
  int fullRepaints = 0;
  int scrolls = 0;
  int scrollBarUpdates = 0;
  int caretChanges = 0;
  void InvalidateLines(int, int) override { ++invalidations; }
  void InvalidatePos(TVelPoint) override { ++invalidations; }
  void InvalidateAll() override { ++fullRepaints; }
  void Scroll(int, int) override { ++scrolls; }
  void UpdateScrollBars() override { ++scrollBarUpdates; }
  void CaretChanged() override { ++caretChanges; }
};

// An editor on a 20-row, 80-column view with the Korean code page pinned.
struct EditorFixture {
  TVelEditor ed;
  RecordingView view;
  TVelMemoryClipboard clip;
  EditorFixture() {
    CodePage::SetAnsi(949);
    ed.SetView(&view);
    ed.SetClipboard(&clip);
    ed.SetCharWidth(8);
    ed.SetLineHeight(16);
    ed.SetEditRect({0, 0, 640, 320});
    ed.Lines().SetLineBreakStyle(albUnix);
  }
  void Load(const std::vector<std::string>& lines) {
    ed.SetLines(lines);
    ed.Lines().SetLineBreakStyle(albUnix);
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> out;
    for (int i = 0; i < ed.LineCount(); ++i) out.push_back(ed.LineString(i));
    return out;
  }
  std::string Joined() const {
    std::string out;
    for (int i = 0; i < ed.LineCount(); ++i) {
      if (i) out += '|';
      out += ed.LineString(i);
    }
    return out;
  }
};

inline TVelPoint P(int col, int line) { return {col, line}; }
