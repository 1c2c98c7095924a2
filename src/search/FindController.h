// Find, find next and previous, replace and find all in the active document: what is searched,
// with which options, and what is remembered between searches. The matching is the editor's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "search/VelSearchResults.h"
#include "text/VelFind.h"

class TVelEditorStrings;
class TVelRegExpr;

// The active document as find and replace see it; the main window implements it over its
// document window (TVelEditorFindDocument does it over an editor model).
class IFindDocument {
 public:
  virtual ~IFindDocument() = default;
  virtual std::string DocumentName() const = 0;
  virtual const TVelEditorStrings& DocumentLines() const = 0;
  virtual bool HasSelection() const = 0;
  virtual bool SelectionOnOneLine() const = 0;
  virtual std::string SelectedText() const = 0;  // code page
  // The editor's Find (afoEntire is removed from options by it) and ReplaceAll.
  virtual bool Find(const std::string& text, TVelFindOptions& options) = 0;
  virtual int ReplaceAll(const std::string& findText, const std::string& replaceText, TVelFindOptions options,
                         TVelEditorReplaceScope scope) = 0;
  // Replaces the selection as typed text (Wansung text converted for a Johab document).
  virtual void ReplaceSelection(const std::string& text) = 0;
  // Caret to the selection's start, selection removed.
  virtual void CollapseSelectionToStart() = 0;
  // The text of the last match found in this document (emptied when a search in it fails).
  std::string LastFoundText;
};

enum TFindOutcome {
  afoNothing,      // nothing to search for
  afoFound,
  afoNotFound,     // tell the user (message 17 or 18)
  afoNotFoundAsk,  // ask whether to go on from the other end (18 + 19 or 105)
};

class TFindController {
 public:
  std::string LastFindText;
  TVelFindOptions LastFindOptions;
  bool MatchSelected = false;

  // The find dialog's OK: remembers text and options, then searches.
  TFindOutcome Find(IFindDocument& doc, const std::string& text, TVelFindOptions options);
  // Find next (backward false) or previous. A one-line selection that is not the last match
  // found becomes the text to find.
  TFindOutcome FindAgain(IFindDocument& doc, bool backward);
  // After "yes" to afoNotFoundAsk: from the document's start (next) or end (previous).
  bool FindFromEdge(IFindDocument& doc, bool backward);

  // The replace dialog's buttons.
  TFindOutcome ReplaceDialogFind(IFindDocument& doc, const std::string& text, TVelFindOptions options);
  TFindOutcome ReplaceDialogReplace(IFindDocument& doc, const std::string& findText, const std::string& replaceText,
                                    TVelFindOptions options);
  int ReplaceDialogReplaceAll(IFindDocument& doc, const std::string& findText, const std::string& replaceText,
                              TVelEditorReplaceScope scope, TVelFindOptions options);

 private:
  bool RunFind(IFindDocument& doc, const std::string& text, TVelFindOptions& options);
};

// Find all: every match of every line (not only a line's first), as one group for the document.
// An invalid expression gives -1 with the error in errorText (reported once, not per line).
struct TFindAllResult {
  std::unique_ptr<TVelSearchResults> Group;  // null without matches
  int Count = 0;
  double ElapsedMs = 0;
  std::string ErrorText;
};
TFindAllResult FindAllInDocument(const std::string& name, const TVelEditorStrings& lines, const std::string& text,
                                 TVelFindOptions options);

// The options in the settings file's set form: "[afoMatchCase,afoWholeWord]".
std::string FindOptionsToText(TVelFindOptions options);
TVelFindOptions FindOptionsFromText(const std::string& text);

// The lines the regular-expression test window shows for an expression and an input.
std::vector<std::string> RegExprTestLines(TVelRegExpr& engine, const std::string& expression,
                                          const std::string& input);
