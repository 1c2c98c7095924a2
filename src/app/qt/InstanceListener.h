// Serves the single-instance socket from the GUI event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <map>
#include <memory>

#include "app/SingleInstance.h"

class TInstanceListener : public QObject {
  Q_OBJECT
 public:
  TInstanceListener(std::unique_ptr<TInstanceServer> server, QObject* parent = nullptr);
  ~TInstanceListener() override;

 signals:
  // Emitted while the forwarder waits: the acknowledgement goes out when the slots returned.
  void wakeRequested();
  void argumentReceived(const QString& argument);

 private:
  void AcceptPending();
  void Serve(int fd);
  std::unique_ptr<TInstanceServer> m_server;
  QSocketNotifier* m_listenNotifier;
  struct Peer {
    std::unique_ptr<TInstanceConnection> connection;
    QSocketNotifier* notifier;
  };
  std::map<int, Peer> m_peers;
};
