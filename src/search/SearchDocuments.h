// The open documents as a source for find and replace in files. The main window implements it
// over its document windows; tests implement it over plain line stores.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "search/SearchMatcher.h"
#include "text/VelEditorStrings.h"

class ISearchDocuments {
 public:
  virtual ~ISearchDocuments() = default;
  // In window-list order.
  virtual int DocumentCount() const = 0;
  virtual std::string DocumentName(int index) const = 0;
  // A result document (the text output of an earlier search) is never searched or changed.
  virtual bool IsResultDocument(int index) const = 0;
  // Whether the document has changes not yet saved.
  virtual bool DocumentModified(int /*index*/) const { return false; }
  // The document's current lines, unsaved changes included.
  virtual const TVelEditorStrings& DocumentLines(int index) const = 0;
  // Replace in open documents: the editor's ReplaceAll over the entire document, from line 1,
  // as one undo step; the number of replacements. Called on the thread that owns the documents.
  virtual int ReplaceInDocument(int index, const std::string& findText, const std::string& replaceText,
                                TVelFindOptions options) = 0;
};

// A copy of a document's name and lines, so a search thread never reads a document the user is
// editing.
struct TSearchDocumentSnapshot {
  std::string Name;
  std::vector<std::string> Lines;
  bool IsResultDocument = false;  // visited but never searched
};

std::vector<TSearchDocumentSnapshot> SnapshotDocuments(const ISearchDocuments& documents);
