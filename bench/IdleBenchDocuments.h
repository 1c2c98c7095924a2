// Fifty open documents and the snapshots the main window's idle update takes of the active
// one, shared by the idle-update benchmarks (the rule function alone, and the Qt side).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Documents.h"
#include "app/MainIdleUpdate.h"
#include "app/MainStatusPanels.h"
#include "text/VelEditor.h"

inline std::vector<std::unique_ptr<TVelEditor>> MakeIdleDocuments(int count) {
  std::vector<std::unique_ptr<TVelEditor>> docs;
  std::string text;
  for (int line = 0; line < 2000; ++line) text += "line " + std::to_string(line) + " of document\n";
  for (int i = 0; i < count; ++i) {
    auto editor = std::make_unique<TVelEditor>();
    editor->SetText(text);
    // Documents differ the way open ones do: some changed, some with a selection, carets apart.
    editor->SetCaretXY({i % 7, i * 37 % 2000});
    if (i % 3 == 0) editor->InsertText("x", false);
    if (i % 4 == 0) editor->SelectAll();
    docs.push_back(std::move(editor));
  }
  return docs;
}

inline TMainIdleState IdleSnapshot(int documentCount, const TVelEditor& active) {
  TMainIdleState s;
  s.DocumentCount = documentCount;
  s.HasSelection = active.SelectAvail();
  s.ReadOnly = active.Options().Contains(aeoReadOnly);
  s.Modified = active.Modified();
  s.CanUndo = active.CanUndo();
  s.CanRedo = active.CanRedo();
  s.WordWrap = active.WordWrap();
  s.ColumnBlockMode = active.BlockMode() == abmColumn;
  s.CopyLineOption = active.HasOption(aeoCopyLine);
  s.FileExtension = ".html";
  s.ClipboardHasText = true;
  return s;
}

inline TStatusState StatusSnapshot(const TVelEditor& active) {
  TStatusState s;
  s.HasDocument = true;
  s.CaretX = active.Position().Column;
  s.CaretY = active.Position().LineNo;
  s.LineCount = active.LineCount();
  s.EncodingText = EncodingStatusText(active.Lines().Encoding(), active.Lines().LineBreakStyle());
  s.HexCode = active.GetHexCode();
  s.Overwrite = active.EditMode() == aemOverwrite;
  s.ColumnBlockMode = active.BlockMode() == abmColumn;
  return s;
}
