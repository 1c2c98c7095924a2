// The special-character window: the symbol rows of the Korean double-byte code in a grid, one
// group at a time, with the current character drawn large; inserts into the active document.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QTableWidget;

class TfrmSpecialChar : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSpecialChar(QWidget* parent);

  // Inserts a cell's Wansung bytes into the active document (nothing without one).
  std::function<void(const std::string& code)> InsertChar;

  int Group() const;
  void SetGroup(int group);
  // The Wansung bytes of the current cell; "" for an empty cell.
  std::string CurrentCode() const;
  QTableWidget* Grid() const { return m_grid; }
  // [Special Char] Index, Column, Row.
  void LoadSettings();
  void SaveSettings() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void FillGrid();
  void ShowZoom();
  void InsertCurrent();

  QComboBox* m_cbGroup;
  QTableWidget* m_grid;
  QLabel* m_zoom;
};
