// The syntax highlighting option page: the settings section "Syntax" as a table (name,
// extensions, file; the order is the lookup order) and the highlighting switch.
#pragma once

#include <QWidget>
#include <functional>

#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"
#include "view/VelSyntaxMap.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

class TfrmOptionSyntax : public QWidget {
  Q_OBJECT

 public:
  TfrmOptionSyntax(TVelKeyValueSettings& settings, const TVelDataFolders& folders, QWidget* parent = nullptr);

  // Fills the table and the check box from the settings (done when the page is shown).
  void LoadSettings();
  // Erases the section, writes every complete row and the highlighting bit.
  void SaveSettings();

  std::vector<TVelSyntaxMapEntry> Rows() const;
  bool HighlightSyntax() const;

  // Button actions without their dialogs, for the buttons and for tests.
  void AddFile(const QString& fileName);  // appends a row and starts editing its extensions
  int AutoSearch();                        // returns the number of rows added
  void EditRow(int row);                   // definition dialog for the row's file
  void DeleteRow(int row);                 // asks first
  int Associate(int row, bool doRegister); // returns the number of extensions handed on
  void MoveRow(int row, int delta);

  // Catalogue text by number (message 12 asks before deleting; "%s" is the row's name).
  std::function<QString(int number)> MessageText;
  // Asks a yes/no question; the default shows a message box captioned "QuorEdit".
  std::function<bool(const QString& text)> Confirm;
  // Registers (true) or removes (false) the program as the handler of one extension (".c").
  std::function<bool(const std::string& extension, bool doRegister)> OnAssociate;
  // Runs the definition dialog; the default is modal. Tests replace it.
  std::function<int(class TfrmSyntaxEdit& dialog)> RunDialog;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddRow(const TVelSyntaxMapEntry& entry);
  std::string RowPath(int row) const;

  TVelKeyValueSettings& m_settings;
  const TVelDataFolders m_folders;
  QTableWidget* m_table;
  QCheckBox* m_chkHighlight;
  bool m_loaded = false;
};
