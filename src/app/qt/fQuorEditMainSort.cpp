// actSort: the sort options window, then the editor's sort with the window's keys.
#include "app/qt/fQuorEditMain.h"

#include <QApplication>

#include "app/QuorEdit.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fSortOptions.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/VelEditor.h"

void TfrmQuorEditMain::InstallSortCommands() {
  m_commands->Actions().SetHandler("actSort", [this] { SortLines(); });
}

void TfrmQuorEditMain::SortLines() {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed) return;
  TfrmSortOptions dialog(QuorEdit().IniFileName, this);
  dialog.SetSelectionAvailable(ed->SelectAvail());
  dialog.adjustSize();
  CenterForm(&dialog, this);  // a placement stored before wins when the window is shown
  if (dialog.exec() != QDialog::Accepted) return;
  const TVelSortOptions options = dialog.Options();
  // While this sort runs the window's keys decide; afterwards the editor compares as before.
  auto previous = std::move(ed->OnSortCompare);
  ed->OnSortCompare = [&options](TVelEditor& e, std::string_view a, std::string_view b, int& result, bool& done) {
    result = options.Compare(a, b, e.TabSize(), e.CaretX());
    done = true;
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    ed->Sort(dialog.Scope());
  } catch (...) {
    QApplication::restoreOverrideCursor();
    ed->OnSortCompare = std::move(previous);
    throw;
  }
  QApplication::restoreOverrideCursor();
  ed->OnSortCompare = std::move(previous);
}
