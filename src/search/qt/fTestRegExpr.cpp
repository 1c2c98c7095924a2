/*
 * Builds a small dialog with a line edit for the expression, one for the input, and a read-only
 * result pane. Run converts both texts with QStringToAnsi and passes them to RegExprTestLines
 * together with the shared object from SharedRegExpr. Each returned line is appended back through
 * AnsiToQString. Apply accepts and Close rejects, so a caller of exec() tells them apart by the
 * result, and Help emits HelpRequested.
 */
#include "search/qt/fTestRegExpr.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "search/FindController.h"
#include "search/qt/SearchDialogHelpers.h"
#include "search/qt/SearchQtText.h"
#include "text/VelRegExpr.h"

TfrmTestRegExpr::TfrmTestRegExpr(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTestRegExpr");
  setWindowTitle(QStringLiteral("정규 표현식 테스트"));
  txtExpression = new QLineEdit(this);
  txtExpression->setObjectName("txtExpression");
  txtInput = new QLineEdit(this);
  txtInput->setObjectName("txtInput");
  memResult = new QPlainTextEdit(this);
  memResult->setObjectName("memResult");
  // Read-only: the pane only shows what Run appends.
  memResult->setReadOnly(true);
  auto* form = new QFormLayout;
  form->addRow(SearchDialogs::Label(this, "lblExpression", QStringLiteral("정규 표현식"), txtExpression), txtExpression);
  form->addRow(SearchDialogs::Label(this, "lblInput", QStringLiteral("입력 문자열"), txtInput), txtInput);
  form->addRow(SearchDialogs::Label(this, "lblResult", QStringLiteral("매칭 결과"), memResult), memResult);
  btnRun = new QPushButton(QStringLiteral("실행"), this);
  btnRun->setObjectName("btnRun");
  btnRun->setDefault(true);
  btnApply = new QPushButton(QStringLiteral("적용(&A)"), this);
  btnApply->setObjectName("btnApply");
  btnClose = new QPushButton(QStringLiteral("닫기"), this);
  btnClose->setObjectName("btnClose");
  btnHelp = new QPushButton(QStringLiteral("도움말"), this);
  btnHelp->setObjectName("btnHelp");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {btnRun, btnApply, btnClose, btnHelp}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(btnRun, &QPushButton::clicked, this, &TfrmTestRegExpr::Run);
  connect(btnApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The help context sent is always 10.
  connect(btnHelp, &QPushButton::clicked, this, [this] { emit HelpRequested(10); });
}

QString TfrmTestRegExpr::Expression() const { return txtExpression->text(); }
void TfrmTestRegExpr::SetExpression(const QString& expression) { txtExpression->setText(expression); }

void TfrmTestRegExpr::Run() {
  // The check comes before clear(), so an empty expression or an empty input leaves the previous
  // result on screen.
  if (txtExpression->text().isEmpty() || txtInput->text().isEmpty()) return;
  memResult->clear();
  for (const std::string& line :
       RegExprTestLines(SharedRegExpr(), QStringToAnsi(txtExpression->text()), QStringToAnsi(txtInput->text())))
    memResult->appendPlainText(AnsiToQString(line));
}

void TfrmTestRegExpr::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on every showing, after the base handler has run.
  SearchDialogs::CentreOver(this);
}
