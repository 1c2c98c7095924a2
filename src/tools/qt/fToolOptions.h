// The tool editor: title, program, argument template and working folder with their
// placeholder menus, the hot key, the error-line expression with its sub-expression numbers
// (tested in the expression test window) and the run options.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;
class THotKeyEdit;
class TVelToolItem;

class TfrmToolOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmToolOptions(QWidget* parent = nullptr);

  // A new tool: every check box ticked, texts empty, sub-expression numbers 0.
  void LoadDefaults();
  void LoadFrom(const TVelToolItem& tool);
  // Writes the fields back; LineRegExpr and ColumnRegExpr are stored empty.
  void SaveTo(TVelToolItem& tool) const;

  // The expression test window with the error-line expression; "적용" takes it back.
  void TestExpression();

  QLineEdit* txtTitle;
  QLineEdit* txtCommand;
  QLineEdit* txtParameters;
  QLineEdit* txtWorkDir;
  THotKeyEdit* HotKey;
  QLineEdit* txtFileRegExpr;
  QSpinBox* seSubExprFile;
  QSpinBox* seSubExprLine;
  QSpinBox* seSubExprColumn;
  QCheckBox* chkCapture;
  QCheckBox* chkClearOutput;
  QCheckBox* chkMinimize;
  QCheckBox* chkWait;
  QCheckBox* chkPrompt;
  QCheckBox* chkDosFormat;
  QCheckBox* chkSaveAll;
  QCheckBox* chkSaveActive;
  QCheckBox* chkNewOutput;
  QToolButton* btnCommand;
  QToolButton* btnParameters;
  QToolButton* btnWorkDir;
  QPushButton* btnTestRegExpr;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QMenu* ParametersMenu;
  QMenu* WorkDirMenu;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BrowseCommand();
  void BrowseWorkDir();
};
