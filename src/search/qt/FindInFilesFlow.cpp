/*
 * Drives find and replace in files for the main window: Execute shows the dialog and hands its
 * parameters to Run. Run adds the backup rule and the names of modified open documents. It then
 * either replaces in the open documents directly, or runs the search in a modal progress window
 * that feeds a results page. Afterwards it titles the page or builds a result document, and shows
 * the closing message. m_summary keeps the last run's outcome for LastSummary.
 */
#include "search/qt/FindInFilesFlow.h"

#include <QLabel>
#include <QWidget>

#include "controls/qt/QuorEditUtilsQt.h"
#include "search/ResultDocument.h"
#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "search/qt/SearchQtText.h"
#include "search/qt/SearchResultsModel.h"
#include "search/qt/fFindInFiles.h"
#include "search/qt/fFindProgress.h"
#include "search/qt/fResults.h"
#include "search/qt/fSearchResult.h"

TFindInFilesFlow::TFindInFilesFlow(QWidget* mainWindow, TfrmResults* results, ISearchSettings* settings,
                                   ISearchDocuments* documents, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_results(results), m_settings(settings), m_documents(documents) {
  // Defaults that tests can replace; both show their box over the main window.
  ShowWarning = [this](const QString& text) { ::ShowWarning(m_mainWindow, text); };
  ShowInformation = [this](const QString& text) { ::ShowInformation(m_mainWindow, text); };
}

bool TFindInFilesFlow::Execute(TSearchMode mode, const QString& selectedText) {
  TfrmFindInFiles dialog(mode, m_mainWindow);
  if (m_settings) dialog.LoadSettings(*m_settings);
  if (!selectedText.isEmpty()) dialog.SetFindText(selectedText);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Settings are saved even when the dialog was cancelled, so the options and history the user
  // entered are kept.
  if (m_settings) dialog.SaveSettings(*m_settings);
  if (ok) Run(dialog.Parameters(), mode);
  return ok;
}

void TFindInFilesFlow::Run(const TSearchParameters& input, TSearchMode mode) {
  // Copied because the backup rule and the protected files are added to it.
  TSearchParameters params = input;
  params.BackupMode = BackupMode;
  params.BackupFolder = BackupFolder;
  // Every modified open document is protected, so that replace in files leaves its file unwritten.
  if (m_documents)
    for (int i = 0; i < m_documents->DocumentCount(); ++i)
      if (m_documents->DocumentModified(i)) params.ProtectedFiles.push_back(m_documents->DocumentName(i));
  // Reset so that a run which returns early does not leave the previous outcome in LastSummary.
  m_summary = TSearchSummary();

  if (mode == asmReplace && !params.InDirectory) {
    // the documents change in memory, as undoable edits, on this thread
    if (m_documents) m_summary = ReplaceInOpenDocuments(params, *m_documents);
    if (!m_summary.Error.empty()) {
      ShowWarning(QString::fromStdString(m_summary.Error));
      return;
    }
  } else {
    // Formatted in the ANSI code page because FindText is already ANSI. The message and the
    // directory are converted from UTF-8 first, and the result is converted back to a QString. In
    // open-documents mode the directory part is empty.
    const QString header = AnsiToQString(FormatSearchText(CodePage::Ansi().FromUtf8(SearchMsg(56)),
                                                          {params.FindText, params.InDirectory ? CodePage::Ansi().FromUtf8(params.Directory) : ""}));
    TfrmSearchResult* page = nullptr;
    if (mode == asmFind && !params.ToNewEditor && m_results) {
      m_results->ShowSearchPage();
      page = m_results->CurrentSearchResultPage();
      // The current page is reused unless there is none, or a new tab was asked for and the
      // current page already holds results.
      if (!page || (params.NewResultTab && !page->IsEmpty())) page = m_results->NewSearchResultPage();
      page->SetTitle(header);
      page->Clear();
    }
    std::vector<TSearchDocumentSnapshot> snapshots;
    // Only open-documents mode passes snapshots; folder mode searches the disk.
    if (!params.InDirectory && m_documents) snapshots = SnapshotDocuments(*m_documents);
    TfrmFindProgress progress(m_mainWindow);
    progress.Setup(params, mode, std::move(snapshots), page);
    progress.lblMessage->setText(header);
    if (OnProgressCreated) OnProgressCreated(progress);
    progress.exec();
    m_summary = progress.Summary();
    // Cancelled is taken from the progress window, not from the run's summary.
    m_summary.Cancelled = progress.Cancelled();
    if (!m_summary.Error.empty() && m_summary.Total == 0 && m_summary.FilesSearched == 0) return;  // shown
    if (mode == asmFind) {
      if (page) {
        page->SetTitle(m_summary.Cancelled
                           ? QString::fromStdString(SearchMsg(72))
                           : QString::fromStdString(SearchMsg(58, {std::to_string(m_summary.FilesWithMatches),
                                                                   std::to_string(m_summary.Total),
                                                                   ElapsedTimeText(m_summary.ElapsedMs)})));
        page->Model()->SortGroups();
        if (page->actExpandAll->isChecked()) page->ExpandAll();
      } else if (OnNewResultDocument) {
        // With no page (ToNewEditor, or no results window), the collected groups become the lines
        // of a new document, but only if a handler is set.
        OnNewResultDocument(ResultDocumentLines(params, progress.CollectedGroups(), m_summary));
      }
    }
    // A cancelled run ends here, without a closing message.
    if (m_summary.Cancelled) return;
  }
  // Passes of 0 gives the warning. Otherwise a finished find shows no message here, while a
  // replace reports its counts and elapsed time.
  if (m_summary.Passes == 0) {
    ShowWarning(QString::fromStdString(SearchMsg(34)));
  } else if (mode == asmReplace) {
    ShowInformation(QString::fromStdString(SearchMsg(59, {std::to_string(m_summary.FilesWithMatches),
                                                           std::to_string(m_summary.Total),
                                                           ElapsedTimeText(m_summary.ElapsedMs)})));
  }
}
