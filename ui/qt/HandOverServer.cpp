#include "ui/qt/HandOverServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>

#include "ui/HandOver.h"

namespace {

// Only processes of this same user may hand text over.
bool PeerIsThisUser(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
    return false;
  }
  return peer.uid == ::geteuid();
}

}  // namespace

HandOverServer::HandOverServer(Handler handler,
                               std::chrono::milliseconds clientTimeout,
                               QObject* parent)
    : QObject(parent),
      handler_(std::move(handler)),
      clientTimeout_(clientTimeout),
      server_(new QLocalServer(this)),
      connections_(new QObject) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this,
          &HandOverServer::OnNewConnection);
  readerThread_.setObjectName(QStringLiteral("hand-over reader"));
  connections_->moveToThread(&readerThread_);
  readerThread_.start();
}

HandOverServer::~HandOverServer() {
  Close();
  readerThread_.quit();
  readerThread_.wait();
  // The thread has ended: what it still held can go from here.
  delete connections_;
}

bool HandOverServer::Listen(const QString& socketPath) {
  return server_->listen(socketPath);
}

void HandOverServer::Close() { server_->close(); }

void HandOverServer::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (clients_ >= kMaxClients || !PeerIsThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++clients_;
    connect(socket, &QObject::destroyed, this, [this] { --clients_; });
    socket->setParent(nullptr);
    socket->moveToThread(&readerThread_);
    QMetaObject::invokeMethod(socket, [this, socket] { Serve(socket); });
  }
}

void HandOverServer::Serve(QLocalSocket* socket) {
  socket->setParent(connections_);
  socket->setReadBufferSize(64 * 1024);
  auto reader = std::make_shared<HandOverReader>();
  auto* timer = new QTimer(socket);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  timer->start(clientTimeout_);

  const auto onReadyRead = [this, socket, reader, timer] {
    std::array<std::uint8_t, 16 * 1024> chunk{};
    // Never more than the message still needs: bytes after its end stay
    // unread.
    while (socket->bytesAvailable() > 0 && reader->BytesWanted() > 0) {
      const auto want = std::min(chunk.size(), reader->BytesWanted());
      const qint64 n = socket->read(reinterpret_cast<char*>(chunk.data()),
                                    static_cast<qint64>(want));
      if (n <= 0) break;
      reader->Feed(std::span(chunk).first(static_cast<std::size_t>(n)));
    }
    switch (reader->status()) {
      case HandOverReader::Status::NeedMore:
        return;
      case HandOverReader::Status::Malformed:
        socket->abort();
        socket->deleteLater();
        return;
      case HandOverReader::Status::Complete:
        break;
    }
    // Anything after the message, now or later, is not read; the socket
    // stays until the answer has gone, even if the client goes first.
    disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
    disconnect(socket, &QLocalSocket::disconnected, socket, nullptr);
    timer->stop();
    Deliver(socket, reader->type(), reader->text());
  };
  connect(socket, &QLocalSocket::readyRead, socket, onReadyRead);
  if (socket->bytesAvailable() > 0) onReadyRead();
}

void HandOverServer::Deliver(QLocalSocket* socket, std::uint32_t type,
                             std::u16string text) {
  auto handle = [this, socket, type, text = std::move(text)]() mutable {
    handler_(type, std::move(text));
    QMetaObject::invokeMethod(socket, [socket] {
      const char answer = static_cast<char>(HAND_OVER_ACK);
      socket->write(&answer, 1);
      connect(socket, &QLocalSocket::disconnected, socket,
              &QObject::deleteLater);
      socket->disconnectFromServer();
      if (socket->state() == QLocalSocket::UnconnectedState)
        socket->deleteLater();
    });
  };
  QMetaObject::invokeMethod(this, std::move(handle));
}
