// Find and replace in files from the main window: the open documents as a search place (their
// current text, unsaved edits included), the protection of documents with unsaved changes, and
// the result document that "output to a new editor" opens.
#include "app/qt/fQuorEditMain.h"

#include "app/DocumentSearchSource.h"
#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fEditor.h"
#include "search/ResultDocument.h"
#include "search/SearchMessages.h"
#include "search/qt/FindInFilesFlow.h"
#include "search/qt/FindReplaceFlow.h"
#include "text/CodePage.h"
#include "view/qt/QtAnsi.h"

void TfrmQuorEditMain::InstallFindInFilesCommands() {
  m_searchSource = std::make_unique<TDocumentSearchSource>(m_documents);
  auto* inFiles = new TFindInFilesFlow(this, m_results, m_searchSettings.get(), m_searchSource.get(), m_findFlow);
  inFiles->OnNewResultDocument = [this](const std::vector<std::string>& lines) {
    TDocument* doc = NewSearchResultDocument();
    auto* vel = doc ? dynamic_cast<TVelEditorDocument*>(&doc->Editor()) : nullptr;
    if (!vel) return;
    // The new document's own empty first line is the first line of the listing.
    vel->Editor().SetLines(lines);
    vel->Editor().SetModified(true);
    if (TfrmEditor* w = WindowOf(*doc)) w->DocumentReset();
  };
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actNewSearchResult", [this] { NewSearchResultDocument(); });
  auto selected = [this] {
    TVelEditor* ed = ActiveVelEditor();
    return ed && ed->SelectAvail() && ed->BlockBegin().Line == ed->BlockEnd().Line ? AnsiToQString(ed->SelText())
                                                                                     : QString();
  };
  for (TSearchMode mode : {asmFind, asmReplace})
    a.SetHandler(mode == asmFind ? "actFindInFiles" : "actReplaceInFiles", [inFiles, selected, mode] {
      inFiles->BackupMode = QuorEdit().BackupMode;  // read at start-up, after the commands exist
      inFiles->Execute(mode, selected());
    });
}

TDocument* TfrmQuorEditMain::NewSearchResultDocument() {
  TDocument* doc = m_documents.NewFile({}, SearchMsg(108));
  if (!doc) return nullptr;
  doc->IsResultDocument = true;
  // Double clicks jump to matches instead of selecting words and lines.
  if (auto* vel = dynamic_cast<TVelEditorDocument*>(&doc->Editor())) {
    vel->Editor().SetOption(aeoSelectDblClick, false);
    vel->Editor().SetOption(aeoSelectLineOnTripleClick, false);
  }
  return doc;
}

void TfrmQuorEditMain::OpenResultLine(TDocument& doc) {
  auto* vel = dynamic_cast<TVelEditorDocument*>(&doc.Editor());
  if (!vel || !doc.IsResultDocument) return;
  TVelEditor& editor = vel->Editor();
  const int caretLine = editor.CaretY();
  if (caretLine < 1) return;
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(caretLine) + 1);
  for (int i = 0; i <= caretLine; ++i) lines.emplace_back(editor.Lines()[i]);
  TResultLineTarget target;
  if (!ParseResultDocumentLine(lines, caretLine, target)) return;
  editor.SelectNone();
  TDocument* opened = m_documents.OpenDocument(CodePage::Ansi().ToUtf8(target.FileName));
  if (!opened) return;
  opened->Editor().GoToPos(target.Column, target.LineNo);
  if (TfrmEditor* w = WindowOf(*opened)) w->setFocus();
}
