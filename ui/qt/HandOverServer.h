// The running instance's end of the hand-over: a local socket that accepts
// messages from processes of the same user only, reads each one with a
// bounded reader on a thread of its own (so that a 16 MB record does not
// hold up the window, nor a small record sent meanwhile), hands the text to
// the handler on the server's thread and answers once it has been handled.
//
// A connection is made into a socket object on the reader thread itself and
// never crosses threads: the server's thread passes on only the accepted
// descriptor, and the answer goes back through the reader thread's own
// object, so that a client that dies at any moment ends a socket that no
// other thread still points at.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/qt/UniqueFd.h"

class QLocalServer;
class QLocalSocket;

class HandOverServer final : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(std::uint32_t type, std::u16string text)>;

  // A connection that has not delivered a whole message in this time is
  // dropped; so is one that has not closed this long after its answer.
  static constexpr std::chrono::milliseconds kClientTimeout{5000};
  // Connections beyond this many at once are closed at once.
  static constexpr int kMaxClients = 16;

  explicit HandOverServer(
      Handler handler, std::chrono::milliseconds clientTimeout = kClientTimeout,
      QObject* parent = nullptr);
  ~HandOverServer() override;

  // Listens at `socketPath`, which must not exist.
  bool Listen(const QString& socketPath);
  void Close();

 private:
  // On the server's thread: an accepted connection's descriptor.
  void OnIncoming(UniqueFd connection);
  // On the reader thread.
  void Serve(UniqueFd connection);
  void Deliver(QLocalSocket* socket, std::uint32_t type, std::u16string text);

  Handler handler_;
  std::chrono::milliseconds clientTimeout_;
  QLocalServer* server_;
  // Raised on the server's thread as a connection is taken, lowered on the
  // reader thread as its socket goes.
  std::atomic<int> clients_{0};
  QThread readerThread_;
  // Lives on the reader thread, owns the connections being read there and is
  // deleted there as the thread ends.
  QObject* connections_;
};
