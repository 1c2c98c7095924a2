// The code-template option page ("코드 템플릿 옵션"): the chooser's font and size, and which
// template file serves which file extensions (the settings section "Code Templates").
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>

#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"

class QLabel;
class QSpinBox;
class QTableWidget;

class TfrmOptionCodeTemplate : public QWidget {
  Q_OBJECT
 public:
  TfrmOptionCodeTemplate(TVelKeyValueSettings& settings, const TVelDataFolders& folders, QWidget* parent = nullptr);

  // Fills the controls from the settings (done when the page is first shown). Files without
  // folder are shown with the folder they are found in.
  void LoadSettings();
  // Erases the section, writes every row with a file and masks (files in a templates folder by
  // their bare name) and the chooser's width, height and font.
  void SaveSettings();

  // Button actions, for the buttons and for tests.
  void AddFile(const QString& fileName);  // appends a row and starts editing its masks
  void EditRow(int row, int column);      // masks: edits the cell; file: chooses another file
  void DeleteRow(int row);                // asks first
  int AutoSearch();                       // returns the number of rows added

  // Dialogs, replaceable in tests: the open dialog (start: a file or folder) and the font dialog.
  std::function<QString(const QString& start)> ChooseFile;
  std::function<bool(QFont& font)> ChooseFont;
  std::function<bool(const QString& text, const QString& caption)> Confirm;

  QTableWidget* Table() const { return m_vtTemplate; }
  QFont TemplatesFont() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString ShownFile(const std::string& file) const;

  TVelKeyValueSettings& m_settings;
  const TVelDataFolders m_folders;
  QLabel* m_lblTemplatesFont;
  QSpinBox* m_spTemplatesHeight;
  QSpinBox* m_spTemplatesWidth;
  QTableWidget* m_vtTemplate;
  bool m_loaded = false;
};
