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
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The window's keys decide this sort; the editor's own comparison is left as it was.
    ed->Sort(dialog.Scope(), options);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}
