// Files of the compare window: checking and loading a side, saving through the editor's safe
// save, the open and save dialogs, the recent-files lists, swapping and dropped files.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/Documents.h"
#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/ShellMessages.h"
#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "app/qt/EditorSettingsQt.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "diff/DiffFileCheck.h"
#include "diff/qt/VelDiffOverview.h"
#include "diff/qt/fDiff.h"
#include "text/FileIO.h"
#include "view/VelSyntax.h"
#include "view/qt/VelEditorWidget.h"
#include "view/qt/VelSyntaxAssign.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A question whose default answer leaves the file alone.
bool AskDefaultNo(QWidget* owner, const std::string& text) {
  return ShowMessageDialog(owner, Q(text), QMessageBox::Question, {mbNo, mbYes}) == mbYes;
}

// The 1-based index of the chosen filter in a dialog's filter list.
int FilterIndex(const QString& filters, const QString& chosen) {
  return static_cast<int>(filters.split(QStringLiteral(";;")).indexOf(chosen)) + 1;
}

QString FilterAt(const QString& filters, int index) {
  const QStringList list = filters.split(QStringLiteral(";;"));
  return index > 0 && index <= list.size() ? list[index - 1] : QString();
}

}  // namespace

bool TfrmDiff::ReportFileProblem(const QString& name) {
  const TDiffFileCheck check = CheckCompareFile(name.toStdString());
  if (check.Problem == dfpNone) return false;
  const int number = DiffFileProblemMessage(check.Problem);
  const QString text = check.Problem == dfpUnreadable ? GetMsgQ(number, name, Q(check.Reason)) : GetMsgQ(number, name);
  ShowWarning(this, text, QApplication::applicationName());
  return true;
}

bool TfrmDiff::LoadSide(TDiffSide side, const QString& name) {
  TVelEditor& e = Editor(side);
  const std::string path = name.toStdString();
  // Read as the editor reads it: the Hangul code by the setting or by the text itself.
  const TVelEditorCodeType code = OpeningHangulCode(TVelIniFile(QuorEdit().IniFileName), path);
  if (e.HanguelCodeType() != code) {
    e.SetLines({""});  // nothing worth converting
    e.SetHanguelCodeType(code);
  }
  // Each file is detected afresh, not read in the encoding of the one before.
  e.Lines().SetEncoding(ateUnknown);
  try {
    e.LoadFromFile(path);
  } catch (const EFileError& error) {
    e.SetLines({""});
    e.SetFileName({});
    e.SetModified(false);
    ShowWarning(this, Q(error.what()), QApplication::applicationName());
    return false;
  }
  e.SetFileName(path);
  TVelEditorWidget& widget = *m_editors[side];
  widget.UpdateMetrics();
  widget.UpdateScrollBars();
  widget.InvalidateAll();
  AssignSyntax(side);
  m_overviews[side]->MarksChanged();
  return true;
}

void TfrmDiff::AssignSyntax(TDiffSide side) {
  TVelIniFile ini(QuorEdit().IniFileName);
  TVelIniSettings settings(ini);
  m_syntaxes[side] = AssignSyntaxFor(*m_editors[side], Editor(side).FileName(), settings);
  // Its style fonts follow the editor's font, as in the editor's documents.
  SyntaxFollowsEditorFont(*m_editors[side]);
}

bool TfrmDiff::SaveSide(TDiffSide side) {
  TVelEditor& e = Editor(side);
  const std::string name = e.FileName();
  if (name.empty()) return SaveSideAs(side);  // typed into a side that holds no file
  const bool readOnly = e.HasOption(aeoReadOnly);
  if (readOnly && !AskDefaultNo(this, ShellMessage(MsgSaveReadOnly, name))) return false;
  if (e.Lines().HasUnrepresentableChars() && !AskDefaultNo(this, ShellMessage(MsgSaveLossy, name))) return false;
  // The editor refuses to write a read-only document; the user has just agreed to it.
  e.SetOption(aeoReadOnly, false);
  bool saved = false;
  try {
    saved = e.SaveToFile(name);
  } catch (const EFileError& error) {
    ShowWarning(this, Q(error.what()), QApplication::applicationName());
  }
  e.SetOption(aeoReadOnly, readOnly);
  return saved;
}

bool TfrmDiff::SaveSideAs(TDiffSide side) {
  TVelEditor& e = Editor(side);
  const QString filters = DialogFilter();
  QString start = Q(e.FileName());
  if (start.isEmpty()) start = Q(m_settings.Save.Directory);
  QFileDialog dialog(this, GetMsgQ(85), start, filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (const QString f = FilterAt(filters, m_settings.Save.Filter); !f.isEmpty()) dialog.selectNameFilter(f);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString name = dialog.selectedFiles().first();
  m_settings.Save = {ExtractFileDir(name.toStdString()), FilterIndex(filters, dialog.selectedNameFilter())};
  if (e.Lines().HasUnrepresentableChars() && !AskDefaultNo(this, ShellMessage(MsgSaveLossy, name.toStdString())))
    return false;
  const bool readOnly = e.HasOption(aeoReadOnly);
  e.SetOption(aeoReadOnly, false);  // a new file: the old one's protection does not carry over
  try {
    e.SaveToFile(name.toStdString());
  } catch (const EFileError& error) {
    e.SetOption(aeoReadOnly, readOnly);
    ShowWarning(this, Q(error.what()), QApplication::applicationName());
    return false;
  }
  e.SetFileName(name.toStdString());
  SetFileField(side, name);
  AssignSyntax(side);
  // The texts themselves did not change: they are compared as they stand, nothing is reloaded.
  StartComparison(crRefresh);
  return true;
}

bool TfrmDiff::AskSaveChanges(TDiffSide side) {
  TVelEditor& e = Editor(side);
  if (!e.Modified()) return true;
  const std::string name = e.FileName().empty() ? FileField(side).toStdString() : e.FileName();
  switch (ShowMessageDialog(this, Q(ShellMessage(49, name)), QMessageBox::Question, {mbYes, mbNo, mbCancel})) {
    case mbYes: return SaveSide(side);
    case mbNo: return true;
    default: return false;
  }
}

QString TfrmDiff::DialogFilter() const { return FileDialogFilter(DiffDialogFilter(TVelIniFile(QuorEdit().IniFileName))); }

void TfrmDiff::ChooseFile(TDiffSide side) {
  TDiffDialogState& state = side == dsLeft ? m_settings.OpenSource : m_settings.OpenTarget;
  const QString filters = DialogFilter();
  QString selected = FilterAt(filters, state.Filter);
  const QString start = FileField(side).isEmpty() ? Q(state.Directory) : FileField(side);
  const QString name = QFileDialog::getOpenFileName(this, GetMsgQ(86), start, filters, &selected);
  if (name.isEmpty()) return;
  state = {ExtractFileDir(name.toStdString()), FilterIndex(filters, selected)};
  SetFileField(side, name);
}

void TfrmDiff::FillRecentMenu(TDiffSide side) {
  QMenu* menu = m_openButtons[side]->menu();
  menu->clear();
  const TMruList& list = side == dsLeft ? m_settings.Source1 : m_settings.Source2;
  for (const std::string& item : list.Items()) {
    QString label = Q(item);
    label.replace('&', QStringLiteral("&&"));
    const QString name = Q(item);
    connect(menu->addAction(label), &QAction::triggered, this, [this, side, name] { SetFileField(side, name); });
  }
}

void TfrmDiff::SwapFiles() {
  const QString left = FileField(dsLeft);
  SetFileField(dsLeft, FileField(dsRight));
  SetFileField(dsRight, left);
  CompareFiles();
}

void TfrmDiff::OpenDroppedFiles(const QList<QUrl>& urls, QPoint pos) {
  QStringList names;
  for (const QUrl& url : urls)
    if (url.isLocalFile()) names << url.toLocalFile();
  std::vector<std::pair<TDiffSide, QString>> loads;
  if (names.size() == 2) {
    loads = {{dsLeft, names[0]}, {dsRight, names[1]}};
  } else if (names.size() == 1) {
    for (TDiffSide side : {dsLeft, dsRight}) {
      const QWidget* editor = m_editors[side];
      if (editor->rect().contains(editor->mapFrom(this, pos))) loads = {{side, names[0]}};
    }
  }
  for (const auto& [side, name] : loads)
    if (ReportFileProblem(name) || !AskSaveChanges(side)) return;
  if (loads.empty()) return;
  m_job.reset();
  m_busy = true;
  for (const auto& [side, name] : loads)
    if (LoadSide(side, name)) SetFileField(side, name);
  m_busy = false;
  // No comparison runs until the user asks for one; the old marks no longer fit.
  m_refreshTimer->stop();
  ClearComparison(QString());
}
