/*
 * An application-modal, always-on-top progress window driven by the printing system's events:
 * Attach maps OnPrintingStart to Start, OnPrintingProgress to Progress and OnPrintingEnd to hide.
 * Start resets the cancel flag and shows the window; each Progress call updates the text and bar,
 * runs pending events so a Cancel click can land, and returns the flag. Both Cancel and reject
 * only set that flag; the window stays until printing ends.
 */
#include "printing/qt/fPrintStatus.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "printing/VelEditorPrintingSystem.h"

TfrmPrintStatus::TfrmPrintStatus(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrintStatus");
  // A title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("인쇄 중..."));
  // Events are handled between pages; nothing but "취소" may reach the windows meanwhile (closing
  // the document being printed, for one).
  setWindowModality(Qt::ApplicationModal);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setTextFormat(Qt::PlainText);
  lblMessage->setMinimumWidth(360);
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName("pbProgress");
  pbProgress->setTextVisible(false);
  btnCancel = new QPushButton(QStringLiteral("취소"), this);
  btnCancel->setObjectName("btnCancel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addWidget(pbProgress);
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  connect(btnCancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

// Escape or a close request only asks for cancellation; the window stays up until OnPrintingEnd
// hides it.
void TfrmPrintStatus::reject() { m_cancelled = true; }

void TfrmPrintStatus::Start(const QString& fileName) {
  m_fileName = fileName;
  // Cleared so a cancel from an earlier job cannot stop this one.
  m_cancelled = false;
  lblMessage->setText(GetMsgQ(51, fileName));
  // An empty bar until the first page count arrives.
  pbProgress->setRange(0, 1);
  pbProgress->setValue(0);
  adjustSize();
  if (parentWidget()) CenterForm(this, parentWidget()->window());
  show();
  // Lets the window paint before printing keeps the event loop busy.
  QApplication::processEvents();
}

bool TfrmPrintStatus::Progress(int page, int max) {
  lblMessage->setText(GetMsgQ(52, m_fileName, page));
  // A range of 0 to 0 would make QProgressBar show a busy indicator, so the maximum is at least 1.
  pbProgress->setRange(0, std::max(1, max));
  pbProgress->setValue(page);
  QApplication::processEvents();
  return m_cancelled;
}

void TfrmPrintStatus::Attach(TVelPrintEvents& events, const QString& fileName) {
  events.OnPrintingStart = [this, fileName] { Start(fileName); };
  // Overwrites cancel with this window's flag on every page.
  events.OnPrintingProgress = [this](int page, int max, bool& cancel) { cancel = Progress(page, max); };
  events.OnPrintingEnd = [this] { hide(); };
}
