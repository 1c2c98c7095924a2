// The open documents of the document list as the source of find and replace in files: their
// current lines (unsaved edits included), in file-selector order.
#pragma once

#include <string>

#include "app/Documents.h"
#include "search/SearchDocuments.h"

class TDocumentSearchSource : public ISearchDocuments {
 public:
  explicit TDocumentSearchSource(TDocumentList& documents) : m_documents(documents) {}

  int DocumentCount() const override { return static_cast<int>(m_documents.Items().size()); }
  std::string DocumentName(int index) const override { return Doc(index).FileName(); }
  bool IsResultDocument(int index) const override { return Doc(index).IsResultDocument; }
  bool DocumentModified(int index) const override { return Doc(index).Editor().Modified(); }
  const TVelEditorStrings& DocumentLines(int index) const override;
  // The editor's ReplaceAll over the whole document from its start, one undo step; a document
  // without an editor that can replace (or a read-only one) is left as it is.
  int ReplaceInDocument(int index, const std::string& findText, const std::string& replaceText,
                        TVelFindOptions options) override;

 private:
  TDocument& Doc(int index) const { return *m_documents.Items()[static_cast<size_t>(index)]; }
  TDocumentList& m_documents;
};

