/*
 * A modal dialog with an OK/Cancel panel at the bottom. SetPage inserts one page widget above the
 * buttons and sizes the dialog around it, and showEvent centres the dialog over its parent each
 * time it appears.
 */
#include "controls/qt/fContainer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/qt/NamedWidget.h"
#include "controls/qt/QuorEditUtilsQt.h"

TfrmContainer::TfrmContainer(QWidget* parent) : QDialog(parent) {
  setObjectName("frmContainer");
  setModal(true);
  m_panel = Named<QWidget>("pnlButtons", this);
  m_panel->setFixedHeight(ButtonPanelHeight);
  // The Korean captions are defaults; the object names let a language file re-label the buttons.
  btnOK = Named<QPushButton>("btnOK", QStringLiteral("확인(&O)"), m_panel);
  btnOK->setDefault(true);
  btnCancel = Named<QPushButton>("btnCancel", QStringLiteral("취소(&C)"), m_panel);
  btnApply = Named<QPushButton>("btnApply", QStringLiteral("적용(&A)"), m_panel);
  btnHelp = Named<QPushButton>("btnHelp", QStringLiteral("도움말(&H)"), m_panel);
  // Apply and Help start hidden and get no handler here; only OK (accept) and Cancel (reject) are
  // connected.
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
  // Qt::Widget turns a page that was a window into a plain child of the dialog.
  page->setParent(this, Qt::Widget);
  // Index 0 puts the page above the button panel, and stretch 1 lets it take any extra height.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, page, 1);
  page->show();
  setWindowTitle(page->windowTitle());
  const QSize size = page->sizeHint().expandedTo(page->minimumSizeHint());
  // The dialog is fixed at the page's size plus ButtonPanelHeight, widened when the button panel
  // needs more room than the page.
  setFixedSize(std::max(size.width(), m_panel->sizeHint().width()), size.height() + ButtonPanelHeight);
}

void TfrmContainer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres after the base handler on every show; without a parent, the primary screen's work area
  // is used.
  CenterForm(this, parentWidget());
}
