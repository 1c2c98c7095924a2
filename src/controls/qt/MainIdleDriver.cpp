#include "controls/qt/MainIdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

TMainIdleDriver::TMainIdleDriver(std::function<void()> update, QObject* parent)
    : QObject(parent), m_update(std::move(update)), m_timer(new QTimer(this)) {
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainIdleDriver::RunNow);
  connect(m_timer, &QTimer::timeout, this, &TMainIdleDriver::RunNow);
  m_timer->start(200);
}

void TMainIdleDriver::RunNow() {
  // The update only writes what changed, so the repaints it causes settle after one pass.
  if (m_running || !m_update) return;
  m_running = true;
  m_update();
  m_running = false;
}
