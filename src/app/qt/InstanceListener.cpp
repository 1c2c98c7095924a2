/*
 * Bridges the single-instance server into the Qt event loop. A read notifier on the listening
 * socket accepts pending connections, and each accepted connection gets its own notifier, kept
 * with it in m_peers under its descriptor. When a peer becomes readable, Serve passes its records
 * to the connection, emitting wakeRequested for wake records and argumentReceived for all others.
 */
#include "app/qt/InstanceListener.h"

TInstanceListener::TInstanceListener(std::unique_ptr<TInstanceServer> server, QObject* parent)
    : QObject(parent), m_server(std::move(server)) {
  m_listenNotifier = new QSocketNotifier(m_server->ListenFd(), QSocketNotifier::Read, this);
  connect(m_listenNotifier, &QSocketNotifier::activated, this, [this] { AcceptPending(); });
}

TInstanceListener::~TInstanceListener() {
  for (auto& [fd, peer] : m_peers) delete peer.notifier;
}

void TInstanceListener::AcceptPending() {
  // Loops until Accept returns nothing, so one activation drains every queued connection.
  while (auto connection = m_server->Accept()) {
    int fd = connection->Fd();
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_peers[fd] = Peer{std::move(connection), notifier};
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Serve(fd); });
  }
}

void TInstanceListener::Serve(int fd) {
  auto it = m_peers.find(fd);
  if (it == m_peers.end()) return;
  Peer& peer = it->second;
  // A handler may open a modal box; the records of this peer must not be served again meanwhile.
  peer.notifier->setEnabled(false);
  peer.connection->OnReadable([this](TInstanceRecordKind kind, const std::string& payload) {
    if (kind == irWake)
      emit wakeRequested();
    else
      emit argumentReceived(QString::fromStdString(payload));
  });
  // Looked up again rather than reusing `it`, since the slots run inside OnReadable and the map
  // may change meanwhile.
  it = m_peers.find(fd);
  if (it == m_peers.end()) return;
  if (it->second.connection->Closed()) {
    it->second.notifier->deleteLater();
    m_peers.erase(it);
  } else {
    it->second.notifier->setEnabled(true);
  }
}
