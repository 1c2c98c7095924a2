// Recovery files beside the documents: the keeper runs from the start, and the window that
// offers back what ended editors left shows once the start-up documents are open.
#include <QCoreApplication>
#include <QTimer>

#include "app/QuorEdit.h"
#include "app/qt/fQuorEditMain.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/qt/RecoveryDriver.h"
#include "recovery/qt/fRecovery.h"

void TfrmQuorEditMain::InstallRecoveryCommands() {
  m_recovery = std::make_unique<TRecoveryDriver>(m_documents, RecoveryFolderPath(), QuorEdit().IniFileName);
  m_recovery->CompareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/quordiff");
  connect(m_recovery.get(), &TRecoveryDriver::warning, this, [this](const QString& text) { ShowStatusNote(text); });
}

void TfrmQuorEditMain::OfferRecovery() {
  // After the show event: the window is on the screen when the question comes.
  QTimer::singleShot(0, this, [this] {
    if (m_recovery) OfferRecoveredDocuments(this, m_recovery->Keeper(), m_recovery->CompareProgram);
  });
}
