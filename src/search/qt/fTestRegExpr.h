// The regular-expression test window: runs an expression on an input with the program's shared
// expression object and lists the match and its sub-expressions.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmTestRegExpr : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTestRegExpr(QWidget* parent = nullptr);
  // The expression (the user-tool options window passes its error-line expression in and takes it
  // back after "적용").
  QString Expression() const;
  void SetExpression(const QString& expression);
  void Run();

  QLineEdit* txtExpression;
  QLineEdit* txtInput;
  QPlainTextEdit* memResult;
  QPushButton* btnRun;
  QPushButton* btnApply;
  QPushButton* btnClose;
  QPushButton* btnHelp;

 signals:
  void HelpRequested(int context);

 protected:
  void showEvent(QShowEvent* event) override;
};
