/*
 * Connects the main window's find and replace actions to a TFindController and the active
 * document. Each action asks ActiveDocument afresh, runs a modal dialog when one is needed, lets
 * the controller search, and turns the outcome into a message, a question or a results page. The
 * controller keeps the last find text and options between actions, so find next and previous
 * repeat what the find dialog set. Settings are loaded before each dialog and saved after it
 * closes.
 */
#include "search/qt/FindReplaceFlow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "controls/qt/QuorEditUtilsQt.h"
#include "search/FindInFiles.h"
#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "search/qt/SearchQtText.h"
#include "search/qt/SearchResultsModel.h"
#include "search/qt/fFind.h"
#include "search/qt/fReplace.h"
#include "search/qt/fResults.h"
#include "search/qt/fSearchResult.h"
#include "text/VelStrUtils.h"

TFindReplaceFlow::TFindReplaceFlow(QWidget* mainWindow, TfrmResults* results, ISearchSettings* settings,
                                   QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_results(results), m_settings(settings) {
  ShowWarning = [](QWidget* owner, const QString& text) { ::ShowWarning(owner, text); };
  // Defaults that tests replace. The question box belongs to the main window, and only a Yes
  // answer counts as true.
  AskYesNo = [this](const QString& text) {
    return ShowMessageDialog(m_mainWindow, text, QMessageBox::Question, {mbYes, mbNo}) == mbYes;
  };
}

void TFindReplaceFlow::LoadState() {
  // Only the options are restored here; LoadState leaves the last find text untouched.
  if (m_settings) m_controller.LastFindOptions = FindOptionsFromText(m_settings->ReadString("Find", "LastFindOptions", ""));
}

void TFindReplaceFlow::Opened(QDialog& dialog) {
  // Deferred with a zero timer so the call runs once exec has started the dialog's event loop.
  // Using the dialog as the context drops the call if the dialog is destroyed first.
  if (OnDialogOpened) QTimer::singleShot(0, &dialog, [this, &dialog] { OnDialogOpened(dialog); });
}

QString TFindReplaceFlow::AutoFillText(IFindDocument* doc) const {
  // Empty when there is no document or no selection, or when AutoFillFindStr is off (it defaults
  // to on). Otherwise the selection is returned without its line breaks.
  if (!doc || !doc->HasSelection()) return {};
  if (m_settings && !m_settings->ReadBool("General", "AutoFillFindStr", true)) return {};
  return AnsiToQString(TrimLineBreaks(doc->SelectedText()));
}

bool TFindReplaceFlow::RunFindDialog(IFindDocument* doc) {
  TfrmFind dialog(m_mainWindow);
  if (m_settings) dialog.LoadSettings(*m_settings);
  const QString fill = AutoFillText(doc);
  if (!fill.isEmpty()) dialog.SetFindText(fill);
  Opened(dialog);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The controller's last text and options change only on OK, so a cancelled dialog leaves find
  // next as it was.
  if (ok) {
    m_controller.LastFindText = QStringToAnsi(dialog.FindText());
    m_controller.LastFindOptions = dialog.Options();
  }
  if (m_settings) dialog.SaveSettings(*m_settings);
  return ok;
}

void TFindReplaceFlow::ActFind() {
  IFindDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
  if (!doc || !RunFindDialog(doc)) return;
  if (m_controller.Find(*doc, m_controller.LastFindText, m_controller.LastFindOptions) == afoNotFound)
    ShowWarning(m_mainWindow, QString::fromStdString(SearchMsg(17, {CodePage::Ansi().ToUtf8(m_controller.LastFindText)})));
}

void TFindReplaceFlow::FindAgain(bool backward) {
  IFindDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
  if (!doc) return;
  // Only afoNotFoundAsk leads to the question; every other outcome needs nothing more from this
  // class.
  if (m_controller.FindAgain(*doc, backward) != afoNotFoundAsk) return;
  const std::string text = CodePage::Ansi().ToUtf8(m_controller.LastFindText);
  // The not-found line and the restart question are joined by a line break into one yes/no box;
  // backward picks message 105 instead of 19.
  const QString question = QString::fromStdString(SearchMsg(18, {text}) + "\n" + SearchMsg(backward ? 105 : 19, {text}));
  if (AskYesNo(question)) m_controller.FindFromEdge(*doc, backward);  // its result is not reported
}

void TFindReplaceFlow::ActReplace() {
  // A second Replace action while a replace dialog exists does nothing.
  if (TfrmReplace::Current()) return;  // one at a time
  IFindDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
  TfrmReplace dialog(m_mainWindow);
  if (m_settings) dialog.LoadSettings(*m_settings);
  const QString fill = AutoFillText(doc);
  if (!fill.isEmpty()) dialog.cbFindText->setCurrentText(fill);
  // With a selection the dialog starts on the selected-block scope, otherwise on searching from
  // the cursor.
  dialog.SetScope(doc && doc->HasSelection() ? aersSelectedBlock : aersFromCursor);
  m_controller.MatchSelected = false;

  // Read at each press, so edits made to the find box between presses are used.
  auto findText = [&dialog] { return QStringToAnsi(dialog.cbFindText->currentText()); };
  auto report = [&](TFindOutcome outcome) {
    // Replace stays enabled only after a find that succeeded.
    dialog.btnReplace->setEnabled(outcome == afoFound);
    if (outcome == afoNotFound)
      ShowWarning(&dialog, QString::fromStdString(SearchMsg(18, {dialog.cbFindText->currentText().toStdString()})));
  };
  // These lambdas capture the local dialog by reference. Their connections end with the dialog,
  // which lives until exec returns.
  connect(&dialog, &TfrmReplace::FindRequested, this, [&] {
    // Each press asks for the active document again instead of reusing doc, and does nothing when
    // none is open.
    IFindDocument* d = ActiveDocument ? ActiveDocument() : nullptr;
    if (d) report(m_controller.ReplaceDialogFind(*d, findText(), dialog.Options()));
  });
  connect(&dialog, &TfrmReplace::ReplaceRequested, this, [&] {
    IFindDocument* d = ActiveDocument ? ActiveDocument() : nullptr;
    if (d) report(m_controller.ReplaceDialogReplace(*d, findText(), QStringToAnsi(dialog.cbReplaceText->currentText()),
                                                    dialog.Options()));
  });
  connect(&dialog, &TfrmReplace::ReplaceAllRequested, this, [&] {
    IFindDocument* d = ActiveDocument ? ActiveDocument() : nullptr;
    if (d)
      m_controller.ReplaceDialogReplaceAll(*d, findText(), QStringToAnsi(dialog.cbReplaceText->currentText()),
                                           dialog.Scope(), dialog.Options());
  });
  Opened(dialog);
  dialog.exec();
  // Saved after the dialog closes, whichever way it was closed.
  if (m_settings) dialog.SaveSettings(*m_settings);
}

void TFindReplaceFlow::ActFindAll() {
  IFindDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
  if (!doc || !RunFindDialog(doc)) return;
  // FindAll also returns 0 when the text is empty or there is no results window, and those cases
  // give the same warning.
  if (FindAll(m_controller.LastFindText, m_controller.LastFindOptions) == 0)
    ShowWarning(m_mainWindow, QString::fromStdString(SearchMsg(17, {CodePage::Ansi().ToUtf8(m_controller.LastFindText)})));
}

void TFindReplaceFlow::ActFindOccurenceOf(const std::string& name) {
  FindAll(name, {afoMatchCase, afoWholeWord, afoEntire});
}

int TFindReplaceFlow::FindAll(const std::string& text, TVelFindOptions options) {
  IFindDocument* doc = ActiveDocument ? ActiveDocument() : nullptr;
  // In these cases no page is touched and the result is 0.
  if (!doc || text.empty() || !m_results) return 0;
  TfrmSearchResult* page = m_results->CurrentSearchResultPage();
  if (!page) page = m_results->NewSearchResultPage();
  page->Clear();
  // The title is set before searching and replaced by the counts afterwards. The second argument
  // is empty because there is no folder.
  page->SetTitle(QString::fromStdString(SearchMsg(56, {CodePage::Ansi().ToUtf8(text), ""})));
  m_results->ShowSearchPage();
  TFindAllResult found = FindAllInDocument(doc->DocumentName(), doc->DocumentLines(), text, options);
  if (!found.ErrorText.empty()) ShowWarning(m_mainWindow, QString::fromStdString(found.ErrorText));  // once
  // A negative Count is shown and returned as 0.
  const int count = std::max(found.Count, 0);
  if (found.Group) {
    std::vector<std::unique_ptr<TVelSearchResults>> groups;
    groups.push_back(std::move(found.Group));
    page->Model()->AddGroups(std::move(groups));
  }
  // The file count is always "1". Example: 4 matches give message 58 with "1", "4" and the elapsed
  // time text.
  page->SetTitle(QString::fromStdString(SearchMsg(58, {"1", std::to_string(count), ElapsedTimeText(found.ElapsedMs)})));
  if (page->actExpandAll->isChecked()) page->ExpandAll();
  return count;
}
