// The compare window's settings in the shared settings file: window placement and compare
// options ([CompMerge]), the dialogs' folders and filters ([QuorDiff]) and the two
// recent-files lists ([MRU SRC1], [MRU SRC2]).
#pragma once

#include <string>

#include "app/MruList.h"
#include "diff/DiffCompareJob.h"

class TVelIniFile;

struct TDiffDialogState {
  std::string Directory;
  int Filter = 0;  // 1-based index of the chosen filter; 0 for none
  bool operator==(const TDiffDialogState&) const = default;
};

struct TDiffSettings {
  int Left = 100, Top = 100, Width = 640, Height = 480;
  bool Maximized = true;  // "WindowState": wsMaximized or wsNormal
  TDiffOptions Options;
  TDiffDialogState OpenSource, OpenTarget, Save;
  TMruList Source1{"MRU SRC1", "MRU_SRC1", 16};
  TMruList Source2{"MRU SRC2", "MRU_SRC2", 16};

  void Read(TVelIniFile& ini);
  // Written in one update of the file.
  void Write(TVelIniFile& ini) const;
};

// The open and save dialogs' filter: one entry per [Syntax] row, then [Last Filter] Filters.
std::string DiffDialogFilter(const TVelIniFile& ini);
