// Runs the idle update whenever the event loop is about to wait, with a slow timer as a safety
// net. Qt has no idle event; the dispatcher's aboutToBlock is the nearest thing.
#pragma once

#include <QObject>
#include <functional>

class QTimer;

class TMainIdleDriver : public QObject {
  Q_OBJECT
 public:
  TMainIdleDriver(std::function<void()> update, QObject* parent);
  void RunNow();

 private:
  std::function<void()> m_update;
  QTimer* m_timer;
  bool m_running = false;
};
