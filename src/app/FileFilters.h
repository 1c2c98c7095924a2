// The user's file filters ([Last Filter] Filters): descriptions and masks alternating,
// separated by "|", as the file dialogs take them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TFileFilterRow {
  std::string Description;
  std::string Masks;  // "*.c;*.h"
  bool operator==(const TFileFilterRow&) const = default;
};

// Pairs in order; a trailing description without masks becomes a row with empty masks.
std::vector<TFileFilterRow> ParseFileFilters(std::string_view text);
// Rows whose two fields are both non-empty, each as description "|" masks, joined by "|".
std::string ComposeFileFilters(const std::vector<TFileFilterRow>& rows);
// The masks of a row that name a real extension, as ".ext" (a "*" or "*.*" names none).
std::vector<std::string> FilterExtensions(std::string_view masks);
