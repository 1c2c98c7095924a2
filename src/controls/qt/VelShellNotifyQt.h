// The change-notification component on the Qt event loop: events are raised on the UI thread.
#pragma once

#include "controls/VelShellNotify.h"

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QTimer;

class TVelShellNotifyQt : public QObject, public TVelShellNotify {
  Q_OBJECT

 public:
  explicit TVelShellNotifyQt(QObject* parent = nullptr);
  ~TVelShellNotifyQt() override;

 protected:
  void DescriptorsChanged() override;

 private:
  void EventsReady();
  void MountsChanged();
  void ScheduleFlush();

  QPointer<QSocketNotifier> m_events;
  QPointer<QSocketNotifier> m_mounts;
  QTimer* m_flushTimer;
};
