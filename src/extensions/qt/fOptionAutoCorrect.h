// The auto-correct option page ("자동 고침 옵션"): the program's corrector on or off, the beep,
// the trigger characters, and the list of typed words and their replacements.
#pragma once

#include <QWidget>
#include <functional>

#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;
class TVelEditorAutoCorrector;

class TfrmOptionAutoCorrect : public QWidget {
  Q_OBJECT
 public:
  // The corrector is the program's one by default; the list file goes to the user folder.
  TfrmOptionAutoCorrect(TVelKeyValueSettings& settings, const TVelDataFolders& folders, QWidget* parent = nullptr);
  void SetCorrector(TVelEditorAutoCorrector& corrector) { m_corrector = &corrector; }

  // Fills the controls from the corrector (done when the page is first shown).
  void LoadSettings();
  // Puts every complete row into the corrector, writes "autocorr.dat" (raising EFileError when
  // it cannot) and the three keys of [General].
  void SaveSettings();

  // Button actions, for the buttons and for tests.
  void AddRow();         // appends an empty row and starts editing its typed text
  void DeleteRow(int row);  // asks first
  void EditCurrent();

  // Asks a yes/no question (caption: the page's caption); a message box by default.
  std::function<bool(const QString& text, const QString& caption)> Confirm;

  QTableWidget* Table() const { return m_vtAutoCorrect; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TVelKeyValueSettings& m_settings;
  const TVelDataFolders m_folders;
  TVelEditorAutoCorrector* m_corrector;
  QCheckBox* m_chkUseAutoCorrect;
  QCheckBox* m_chkBeepOnCorrect;
  QLineEdit* m_txtActivationKey;
  QTableWidget* m_vtAutoCorrect;
  bool m_loaded = false;
};
