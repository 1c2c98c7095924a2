/*
 * Keeps the find text and options between searches and maps each find and replace command onto an
 * IFindDocument, returning a TFindOutcome that tells the caller whether to report or ask. Find
 * records the dialog's input, FindAgain and FindFromEdge reuse it, and every RunFind updates the
 * document's LastFoundText. The replace dialog's calls share MatchSelected. Free functions list
 * all matches, turn option sets into text and back, and build the regular-expression test lines.
 */
#include "search/FindController.h"

#include <chrono>

#include "search/SearchMatcher.h"
#include "text/VelEditorStrings.h"
#include "text/VelRegExpr.h"
#include "text/VelStrUtils.h"

bool TFindController::RunFind(IFindDocument& doc, const std::string& text, TVelFindOptions& options) {
  // Options go by reference, so in Find the editor's removal of afoEntire reaches LastFindOptions.
  const bool found = doc.Find(text, options);
  doc.LastFoundText = found ? TrimLineBreaks(doc.SelectedText()) : std::string();
  return found;
}

TFindOutcome TFindController::Find(IFindDocument& doc, const std::string& text, TVelFindOptions options) {
  // Stored even when empty, so an empty find still replaces the remembered text.
  LastFindText = text;
  LastFindOptions = options;
  if (text.empty()) return afoNothing;
  return RunFind(doc, LastFindText, LastFindOptions) ? afoFound : afoNotFound;
}

TFindOutcome TFindController::FindAgain(IFindDocument& doc, bool backward) {
  if (doc.HasSelection() && doc.SelectionOnOneLine()) {
    std::string selected = TrimLineBreaks(doc.SelectedText());
    // A selection equal to the last match keeps LastFindText, so a regular-expression hit does not
    // replace its own pattern.
    if (selected != doc.LastFoundText) LastFindText = selected;
  }
  if (LastFindText.empty()) return afoNothing;
  LastFindOptions.Set(afoBackward, backward);
  return RunFind(doc, LastFindText, LastFindOptions) ? afoFound : afoNotFoundAsk;
}

bool TFindController::FindFromEdge(IFindDocument& doc, bool backward) {
  // On a local copy, so LastFindOptions keep their direction; e.g. {afoMatchCase, afoBackward}
  // with backward false becomes {afoMatchCase, afoEntire}.
  TVelFindOptions options = LastFindOptions - TVelFindOptions{afoBackward, afoEntire} + afoEntire;
  if (backward) options += afoBackward;
  return RunFind(doc, LastFindText, options);
}

TFindOutcome TFindController::ReplaceDialogFind(IFindDocument& doc, const std::string& text, TVelFindOptions options) {
  if (text.empty()) return afoNothing;
  MatchSelected = false;
  // The replace dialog always searches forward from the caret.
  options -= TVelFindOptions{afoBackward, afoEntire};
  if (!doc.Find(text, options)) return afoNotFound;
  MatchSelected = true;
  return afoFound;
}

TFindOutcome TFindController::ReplaceDialogReplace(IFindDocument& doc, const std::string& findText,
                                                   const std::string& replaceText, TVelFindOptions options) {
  // Replaces any selection, not only a match this dialog found.
  if (doc.HasSelection()) doc.ReplaceSelection(replaceText);
  return ReplaceDialogFind(doc, findText, options);
}

int TFindController::ReplaceDialogReplaceAll(IFindDocument& doc, const std::string& findText,
                                             const std::string& replaceText, TVelEditorReplaceScope scope,
                                             TVelFindOptions options) {
  if (MatchSelected) {
    // so that the match the dialog found is replaced too when the scope starts at the caret
    doc.CollapseSelectionToStart();
    MatchSelected = false;
  }
  return doc.ReplaceAll(findText, replaceText, options - TVelFindOptions{afoBackward, afoEntire}, scope);
}

TFindAllResult FindAllInDocument(const std::string& name, const TVelEditorStrings& lines, const std::string& text,
                                 TVelFindOptions options) {
  TFindAllResult result;
  // Empty text: Count 0, no Group, ElapsedMs 0.
  if (text.empty()) return result;
  auto start = std::chrono::steady_clock::now();
  TSearchMatcher matcher;
  if (!matcher.Prepare(text, options - TVelFindOptions{afoBackward, afoEntire})) {
    result.Count = -1;
    result.ErrorText = matcher.ErrorText();
    return result;
  }
  TVelFindResults found;
  for (int i = 0; i < lines.Count(); ++i) {
    int n = matcher.FindAll(lines[i], found);
    if (n < 0) {
      // a run-time failure of the expression: shown once, the line counts as no match
      if (result.ErrorText.empty()) result.ErrorText = matcher.ErrorText();
      continue;
    }
    if (n == 0) continue;
    if (!result.Group) {
      result.Group = std::make_unique<TVelSearchResults>(name);
      result.Group->SetFileLineCount(lines.Count());
    }
    // One entry per match, with the line's 1-based number.
    for (const TVelFindResult& r : found) result.Group->Add({std::string(lines[i]), i + 1, r.Position, r.Length});
    result.Count += n;
  }
  result.ElapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return result;
}

static const char* const OptionNames[] = {"afoMatchCase", "afoWholeWord", "afoBackward", "afoEntire", "afoRegular"};

std::string FindOptionsToText(TVelFindOptions options) {
  std::string text = "[";
  // Option values 0 to 4 index OptionNames in order; {afoMatchCase, afoRegular} gives
  // "[afoMatchCase,afoRegular]".
  for (int i = 0; i < 5; ++i) {
    if (!options.Contains(static_cast<TVelFindOption>(i))) continue;
    if (text.size() > 1) text += ',';
    text += OptionNames[i];
  }
  return text + "]";
}

TVelFindOptions FindOptionsFromText(const std::string& text) {
  // each name is looked for as it stands, as the settings reader does for every set
  TVelFindOptions options;
  // A name found anywhere counts, brackets or not; text without names gives the empty set.
  for (int i = 0; i < 5; ++i)
    if (text.find(OptionNames[i]) != std::string::npos) options += static_cast<TVelFindOption>(i);
  return options;
}

std::vector<std::string> RegExprTestLines(TVelRegExpr& engine, const std::string& expression,
                                          const std::string& input) {
  std::vector<std::string> lines;
  if (expression.empty() || input.empty()) return lines;
  std::string caption, error;
  engine.ClearError();
  if (!engine.SetExpression(expression) || !engine.Exec(input)) {
    // An error line appears only when RegExprErrorMessage reports one; otherwise the result stays
    // empty.
    if (RegExprErrorMessage(engine, caption, error)) lines.push_back("ERROR : " + TVelRegExpr::ErrorMsg(engine.ErrorCode()));
    engine.ClearError();
    return lines;
  }
  lines.push_back("Match 0 : " + engine.Match(0));
  // Sub-expressions are numbered from 1; Match 0 is the whole match.
  for (int i = 1; i <= engine.SubExprMatchCount(); ++i)
    lines.push_back("Sub-Expr Match " + std::to_string(i) + " : " + engine.Match(i));
  return lines;
}
