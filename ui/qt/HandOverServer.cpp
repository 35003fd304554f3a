#include "ui/qt/HandOverServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "ui/HandOver.h"

namespace {

// Passes each accepted descriptor on instead of making a socket object of it
// on this thread.
class DescriptorServer final : public QLocalServer {
 public:
  DescriptorServer(std::function<void(UniqueFd)> onIncoming, QObject* parent)
      : QLocalServer(parent), onIncoming_(std::move(onIncoming)) {}

 protected:
  void incomingConnection(quintptr socketDescriptor) override {
    onIncoming_(UniqueFd(static_cast<int>(socketDescriptor)));
  }

 private:
  std::function<void(UniqueFd)> onIncoming_;
};

// Only processes of this same user may hand text over.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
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
      server_(new DescriptorServer(
          [this](UniqueFd connection) { OnIncoming(std::move(connection)); },
          this)),
      connections_(new QObject) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  readerThread_.setObjectName(QStringLiteral("hand-over reader"));
  connections_->moveToThread(&readerThread_);
  // Sockets still open when the thread ends go with it, on it.
  connect(&readerThread_, &QThread::finished, connections_,
          &QObject::deleteLater, Qt::DirectConnection);
  readerThread_.start();
}

HandOverServer::~HandOverServer() {
  Close();
  readerThread_.quit();
  readerThread_.wait();
}

bool HandOverServer::Listen(const QString& socketPath) {
  return server_->listen(socketPath);
}

void HandOverServer::Close() { server_->close(); }

void HandOverServer::OnIncoming(UniqueFd connection) {
  if (clients_.load() >= kMaxClients || !PeerIsThisUser(connection.get())) {
    return;  // closed as `connection` goes
  }
  ++clients_;
  // Posted to the reader thread's own object, which outlives every event
  // sent to it: were the thread ended, the event and the descriptor in it
  // would go with that object.
  QMetaObject::invokeMethod(
      connections_, [this, connection = std::move(connection)]() mutable {
        Serve(std::move(connection));
      });
}

void HandOverServer::Serve(UniqueFd connection) {
  auto* socket = new QLocalSocket(connections_);
  connect(socket, &QObject::destroyed, connections_, [this] { --clients_; });
  if (!socket->setSocketDescriptor(connection.get())) {
    delete socket;
    return;
  }
  connection.release();  // the socket owns it now
  socket->setReadBufferSize(64 * 1024);
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
  // The server's thread never touches the socket: it only carries this
  // guard, looked at on the reader thread.
  auto handle = [this, guard = QPointer<QLocalSocket>(socket), type,
                 text = std::move(text)]() mutable {
    handler_(type, std::move(text));
    QMetaObject::invokeMethod(connections_, [this, guard = std::move(guard)] {
      QLocalSocket* client = guard.data();
      if (client == nullptr) return;
      const char answer = static_cast<char>(HAND_OVER_ACK);
      client->write(&answer, 1);
      connect(client, &QLocalSocket::disconnected, client,
              &QObject::deleteLater);
      client->disconnectFromServer();
      if (client->state() == QLocalSocket::UnconnectedState) {
        client->deleteLater();
      } else if (auto* timer = client->findChild<QTimer*>()) {
        timer->start(clientTimeout_);  // a client that never lets go
      }
    });
  };
  QMetaObject::invokeMethod(this, std::move(handle));
}
