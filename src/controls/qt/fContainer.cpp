#include "controls/qt/fContainer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/qt/QuorEditUtilsQt.h"

TfrmContainer::TfrmContainer(QWidget* parent) : QDialog(parent) {
  setObjectName("frmContainer");
  setModal(true);
  m_panel = new QWidget(this);
  m_panel->setObjectName("pnlButtons");
  m_panel->setFixedHeight(ButtonPanelHeight);
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, m_panel);
    b->setObjectName(name);
    return b;
  };
  btnOK = button("btnOK", QStringLiteral("확인(&O)"));
  btnOK->setDefault(true);
  btnCancel = button("btnCancel", QStringLiteral("취소(&C)"));
  btnApply = button("btnApply", QStringLiteral("적용(&A)"));
  btnHelp = button("btnHelp", QStringLiteral("도움말(&H)"));
  btnApply->hide();
  btnHelp->hide();
  auto* buttons = new QHBoxLayout(m_panel);
  buttons->setContentsMargins(6, 4, 6, 4);
  buttons->addStretch();
  for (QPushButton* b : {btnOK, btnCancel, btnApply, btnHelp}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_panel);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmContainer::SetPage(QWidget* page) {
  m_page = page;
  page->setParent(this, Qt::Widget);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, page, 1);
  page->show();
  setWindowTitle(page->windowTitle());
  const QSize size = page->sizeHint().expandedTo(page->minimumSizeHint());
  setFixedSize(std::max(size.width(), m_panel->sizeHint().width()), size.height() + ButtonPanelHeight);
}

void TfrmContainer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterForm(this, parentWidget());
}
