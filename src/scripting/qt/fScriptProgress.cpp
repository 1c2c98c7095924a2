/*
 * Builds the stop window from a message, the script's name and a stop button. It is
 * application-modal, so the rest of the program takes no input while it is open. Every way of
 * dismissing it only emits stopRequested.
 */
#include "scripting/qt/fScriptProgress.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmScriptProgress::TfrmScriptProgress(const QString& scriptName, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmScriptProgress"));
  setWindowTitle(QStringLiteral("QuorEdit"));
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  m_lblMessage = new QLabel(QStringLiteral("스크립트를 실행하고 있습니다."), this);
  m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
  auto* name = new QLabel(scriptName, this);
  name->setObjectName(QStringLiteral("lblScript"));
  m_btnStop = new QPushButton(QStringLiteral("중지(&S)"), this);
  m_btnStop->setObjectName(QStringLiteral("btnStop"));
  layout->addWidget(m_lblMessage);
  layout->addWidget(name);
  layout->addWidget(m_btnStop, 0, Qt::AlignHCenter);
  connect(m_btnStop, &QPushButton::clicked, this, &TfrmScriptProgress::stopRequested);
}

// Replaces the default close, so the window stays open until whoever handles stopRequested closes
// it.
void TfrmScriptProgress::reject() { emit stopRequested(); }
