/*
 * Converts the bar-separated filter setting to description/mask rows and back, and takes
 * extensions out of a row's masks. Parsing keeps a trailing lone description but composing drops
 * it, so "C|*.c|Text" parses to two rows yet composes back to "C|*.c".
 */
#include "app/FileFilters.h"

#include "text/VelStrUtils.h"
#include "view/VelSyntaxMap.h"

std::vector<TFileFilterRow> ParseFileFilters(std::string_view text) {
  const std::vector<std::string> parts = BarTextToList(text);
  std::vector<TFileFilterRow> rows;
  for (size_t i = 0; i < parts.size(); i += 2) {
    TFileFilterRow row{parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()};
    // Only a pair whose fields are both empty is dropped.
    if (!row.Description.empty() || !row.Masks.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

std::string ComposeFileFilters(const std::vector<TFileFilterRow>& rows) {
  std::string text;
  for (const TFileFilterRow& r : rows) {
    if (r.Description.empty() || r.Masks.empty()) continue;
    if (!text.empty()) text += '|';
    text += r.Description + '|' + r.Masks;
  }
  return text;
}

std::vector<std::string> FilterExtensions(std::string_view masks) {
  std::vector<std::string> exts;
  for (std::string mask : TVelSyntaxMap::SplitPatterns(masks)) {
    mask.erase(0, mask.find_first_not_of(" \t"));
    // An all-blank mask ends up empty, because the first erase already cleared it.
    mask.erase(mask.find_last_not_of(" \t") + 1);
    if (auto ext = TVelSyntaxMap::AssociationExtension(mask)) exts.push_back(*ext);
  }
  return exts;
}

