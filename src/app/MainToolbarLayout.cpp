/*
 * Converts the main toolbar between its stored comma-separated text and a list of TToolbarItem
 * values. Parsing normalises each word to an action name and asks a predicate whether it exists.
 * Composing writes the names back, with "Separator" for each separator.
 */
#include "app/MainToolbarLayout.h"

#include "app/MainActionList.h"

namespace {

// Besides spaces and tabs, a trailing '\r' is cut, so text stored with CRLF line ends still
// matches.
std::string Trim(const std::string& text, size_t begin, size_t end) {
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return text.substr(begin, end - begin);
}

std::string DropDownOf(const std::string& action) {
  if (action == "actOpenFile") return "mruFile";
  if (action == "actOpenProjectGroup") return "mruProject";
  if (action == "actNewFile") return "NewFileTypes";
  return {};
}

}  // namespace

std::vector<TToolbarItem> ParseMainToolbarLayout(const std::string& layout,
                                                 const std::function<bool(const std::string&)>& isAction) {
  std::vector<TToolbarItem> items;
  // A blank layout gives no items rather than one separator.
  if (layout.find_first_not_of(" \t\r\n") == std::string::npos) return items;
  size_t start = 0;
  // The <= gives the word after the last comma its turn, so "a," yields a trailing separator from
  // the empty word, which becomes "act".
  while (start <= layout.size()) {
    size_t comma = layout.find(',', start);
    if (comma == std::string::npos) comma = layout.size();
    std::string word = Trim(layout, start, comma);
    start = comma + 1;
    if (word.rfind("act", 0) != 0) word = "act" + word;
    TToolbarItem item;
    if (isAction(word)) {
      item.Action = word;
      item.DropDown = DropDownOf(word);
      item.Kind = item.DropDown.empty() ? atikButton : atikSplitButton;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<TToolbarItem> ParseMainToolbarLayout(const std::string& layout) {
  return ParseMainToolbarLayout(layout, [](const std::string& name) { return FindMainAction(name) >= 0; });
}

// Parsing this text again yields the same items, since "Separator" gets "act" in front and is no
// action.
std::string ComposeMainToolbarLayout(const std::vector<TToolbarItem>& items) {
  std::string text;
  for (const TToolbarItem& item : items) {
    if (!text.empty()) text += ',';
    text += item.Kind == atikSeparator ? std::string("Separator") : item.Action;
  }
  return text;
}
