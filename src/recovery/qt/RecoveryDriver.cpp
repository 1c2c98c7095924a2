/*
 * Builds the keeper, applies the ini settings, and runs the keeper's Step every 500 ms through a
 * QTimer. When the keeper cannot be made, the error is kept, then emitted once as a warning on the
 * first tick, which also stops the timer.
 */
#include "recovery/qt/RecoveryDriver.h"

#include "app/qt/GetMsgQt.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryMessages.h"
#include "text/FileIO.h"

TRecoveryDriver::TRecoveryDriver(TDocumentList& documents, const std::string& folder, const std::string& iniFileName,
                                 QObject* parent)
    : QObject(parent), m_iniFileName(iniFileName) {
  try {
    // A keeper that cannot make its folder or session raises; m_keeper then stays null, and
    // Keeper() returns null.
    m_keeper = std::make_unique<TRecoveryKeeper>(documents, folder);
    m_keeper->SetSettings(ReadRecoverySettings(m_iniFileName));
  } catch (const EFileError& e) {
    m_startError = QString::fromStdString(e.what());
  }
  m_timer.setInterval(500);
  connect(&m_timer, &QTimer::timeout, this, &TRecoveryDriver::Step);
  m_timer.start();
}

TRecoveryDriver::~TRecoveryDriver() = default;

void TRecoveryDriver::ReloadSettings() {
  if (m_keeper) m_keeper->SetSettings(ReadRecoverySettings(m_iniFileName));
}

void TRecoveryDriver::Step() {
  if (!m_keeper) {
    // Said once, when somebody listens: the folder will not come by itself.
    if (!m_startError.isEmpty()) emit warning(GetMsgQ(MsgRecoveryWriteFailed, m_startError));
    // Cleared and stopped so the warning goes out only once and idle ticks end.
    m_startError.clear();
    m_timer.stop();
    return;
  }
  const TRecoveryStepResult result = m_keeper->Step(TRecoveryKeeper::Clock::now());
  // Only the step where a failing streak begins warns; later failures stay silent until a write
  // succeeds again.
  if (result.StartedFailing) emit warning(GetMsgQ(MsgRecoveryWriteFailed, QString::fromStdString(result.Reason)));
}
