// The tool list: add (at most fifteen), remove, edit and reorder the user tools. It works on
// the tool list itself; the caller saves the file and rebuilds the menu afterwards.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TVelTools;

class TfrmConfigTool : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmConfigTool(TVelTools& tools, QWidget* parent = nullptr);

  void AddTool();
  void DeleteTool();
  void EditTool();
  void MoveTool(int step);

  QListWidget* lstTools;
  QPushButton* btnAdd;
  QPushButton* btnDel;
  QPushButton* btnEdit;
  QPushButton* btnUp;
  QPushButton* btnDown;
  QPushButton* btnClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Refresh(int select);
  void UpdateButtons();

  TVelTools& m_tools;
};
