/*
 * Edits the tool list in place. Each button changes m_tools directly, and then Refresh rebuilds
 * the list widget from it and selects a row, so widget row i is always tool i. Adding and editing
 * go through the tool editor dialog and change the list only when that dialog is accepted. The
 * current row decides which buttons are enabled.
 */
#include "tools/qt/fConfigTool.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/NamedWidget.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "tools/VelEditorTools.h"
#include "tools/qt/fToolOptions.h"

TfrmConfigTool::TfrmConfigTool(TVelTools& tools, QWidget* parent) : QDialog(parent), m_tools(tools) {
  setObjectName("frmConfigTool");
  setWindowTitle(QStringLiteral("사용자 도구 설정"));
  setModal(true);
  lstTools = Named<QListWidget>("lstTools", this);
  lstTools->setMinimumSize(260, 240);
  btnAdd = Named<QPushButton>("btnAdd", QStringLiteral("추가(&A)"), this);
  btnDel = Named<QPushButton>("btnDel", QStringLiteral("삭제(&R)"), this);
  btnEdit = Named<QPushButton>("btnEdit", QStringLiteral("편집(&E)"), this);
  btnUp = Named<QPushButton>("btnUp", QStringLiteral("위로(&U)"), this);
  btnDown = Named<QPushButton>("btnDown", QStringLiteral("아래로(&D)"), this);
  btnClose = Named<QPushButton>("btnClose", QStringLiteral("닫기(&C)"), this);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnAdd, btnDel, btnEdit, btnUp, btnDown}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(lstTools, 1);
  layout->addLayout(buttons);

  connect(btnAdd, &QPushButton::clicked, this, &TfrmConfigTool::AddTool);
  connect(btnDel, &QPushButton::clicked, this, &TfrmConfigTool::DeleteTool);
  connect(btnEdit, &QPushButton::clicked, this, &TfrmConfigTool::EditTool);
  connect(btnUp, &QPushButton::clicked, this, [this] { MoveTool(-1); });
  connect(btnDown, &QPushButton::clicked, this, [this] { MoveTool(1); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(lstTools, &QListWidget::itemDoubleClicked, this, &TfrmConfigTool::EditTool);
  connect(lstTools, &QListWidget::currentRowChanged, this, &TfrmConfigTool::UpdateButtons);
  // The first fill selects the first tool if there is one. With an empty list no row is current,
  // and UpdateButtons disables delete, edit and both moves.
  Refresh(0);
}

void TfrmConfigTool::Refresh(int select) {
  lstTools->clear();
  for (int i = 0; i < m_tools.Count(); ++i) lstTools->addItem(QString::fromStdString(m_tools[i].DisplayName()));
  // An out-of-range select leaves no row selected. An example is -1 after deleting the only tool.
  if (select >= 0 && select < lstTools->count()) lstTools->setCurrentRow(select);
  UpdateButtons();
}

void TfrmConfigTool::UpdateButtons() {
  const int row = lstTools->currentRow();
  btnDel->setEnabled(row >= 0);
  btnEdit->setEnabled(row >= 0);
  // Up needs a row above and down needs a row below. With 3 tools and row 2 selected, down is
  // disabled because 3 < 3 fails.
  btnUp->setEnabled(row > 0);
  btnDown->setEnabled(row >= 0 && row + 1 < lstTools->count());
}

void TfrmConfigTool::AddTool() {
  // The limit is checked before the editor opens, so a full list never shows the dialog.
  if (m_tools.Count() >= MaxUserTools) {
    ShowWarning(this, GetMsgQ(64), QStringLiteral("QuorEdit"));
    return;
  }
  TfrmToolOptions options(this);
  options.LoadDefaults();
  if (options.exec() != QDialog::Accepted) return;
  // Add() is called only after acceptance, so cancelling leaves the list unchanged. The new tool
  // is appended, which is why the last row is selected.
  options.SaveTo(m_tools.Add());
  Refresh(m_tools.Count() - 1);
}

void TfrmConfigTool::DeleteTool() {
  const int row = lstTools->currentRow();
  if (row < 0 || row >= m_tools.Count()) return;
  if (!AskYesNo(GetMsgQ(12, m_tools[row].DisplayName()), QStringLiteral("QuorEdit"))) return;
  m_tools.Delete(row);
  // The selection stays at the same position, or moves to the new last row. Example: 3 tools,
  // delete row 2, select min(2, 1) = 1. Deleting the only tool gives -1, so nothing is selected.
  Refresh(std::min(row, m_tools.Count() - 1));
}

void TfrmConfigTool::EditTool() {
  const int row = lstTools->currentRow();
  if (row < 0 || row >= m_tools.Count()) return;
  TfrmToolOptions options(this);
  options.LoadFrom(m_tools[row]);
  if (options.exec() != QDialog::Accepted) return;
  options.SaveTo(m_tools[row]);
  Refresh(row);
}

void TfrmConfigTool::MoveTool(int step) {
  const int row = lstTools->currentRow(), to = row + step;
  // The target is checked against m_tools. Moving up from row 0, moving down from the last row, or
  // having no selection does nothing.
  if (row < 0 || to < 0 || to >= m_tools.Count()) return;
  m_tools.Exchange(row, to);
  Refresh(to);
}

void TfrmConfigTool::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring runs after the base show event, once the dialog has its size.
  CenterForm(this, parentWidget());
}
