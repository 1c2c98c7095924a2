// The file-filter option page: the user's filters of the file dialogs ([Last Filter] Filters),
// and making the editor the desktop's default program for a filter's extensions.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/FileFilters.h"

class QTableWidget;

class TfrmOptionFilter : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionFilter(std::string iniFileName, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

  std::vector<TFileFilterRow> Rows() const;
  // The buttons' work without their dialogs, for the buttons and for tests.
  void AddRow();              // a new empty row, editing its description
  void DeleteRow(int row);    // asks first (message 12)
  void MoveRow(int row, int delta);
  int Associate(int row, bool doRegister);  // the number of extensions handled

  // Asks a yes/no question captioned with the page's title; the default shows a message box.
  std::function<bool(const QString& text, const QString& caption)> Confirm;
  // Makes the program the default for one extension (".txt") or gives it back.
  std::function<bool(const std::string& extension, bool doRegister, std::string& error)> OnAssociate;
  std::function<void(const QString& text)> OnWarning;

 private:
  void InsertRow(int row, const TFileFilterRow& filter);

  std::string m_iniFileName;
  QTableWidget* m_table;
};
