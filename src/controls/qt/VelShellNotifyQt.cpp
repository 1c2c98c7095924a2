#include "controls/qt/VelShellNotifyQt.h"

#include <QSocketNotifier>
#include <QTimer>

TVelShellNotifyQt::TVelShellNotifyQt(QObject* parent) : QObject(parent), m_flushTimer(new QTimer(this)) {
  m_flushTimer->setSingleShot(true);
  connect(m_flushTimer, &QTimer::timeout, this, [this] {
    FlushUpdates();
    ScheduleFlush();
  });
}

TVelShellNotifyQt::~TVelShellNotifyQt() {
  // The notifiers must go before the base class closes their descriptors.
  delete m_events;
  delete m_mounts;
}

void TVelShellNotifyQt::DescriptorsChanged() {
  // A handler may switch the component off or change its root from inside an event, so the old
  // notifiers are disabled now and deleted once control is back in the event loop.
  for (QSocketNotifier* old : {m_events.data(), m_mounts.data()}) {
    if (!old) continue;
    old->setEnabled(false);
    old->deleteLater();
  }
  m_events = nullptr;
  m_mounts = nullptr;
  m_flushTimer->stop();
  if (FileDescriptor() >= 0) {
    m_events = new QSocketNotifier(FileDescriptor(), QSocketNotifier::Read, this);
    connect(m_events, &QSocketNotifier::activated, this, &TVelShellNotifyQt::EventsReady);
  }
  if (MountDescriptor() >= 0) {
    m_mounts = new QSocketNotifier(MountDescriptor(), QSocketNotifier::Exception, this);
    connect(m_mounts, &QSocketNotifier::activated, this, &TVelShellNotifyQt::MountsChanged);
  }
}

void TVelShellNotifyQt::EventsReady() {
  ProcessEvents();
  ScheduleFlush();
}

void TVelShellNotifyQt::MountsChanged() { ProcessMountChange(); }

void TVelShellNotifyQt::ScheduleFlush() {
  const int ms = MillisecondsToNextFlush();
  if (ms >= 0 && !m_flushTimer->isActive()) m_flushTimer->start(ms);
}
