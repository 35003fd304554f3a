// The running instance's end of the hand-over: a local socket that accepts
// messages from processes of the same user only, reads each one with a
// bounded reader and answers once the text has been handled.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

class HandOverServer final : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(std::uint32_t type, std::u16string text)>;

  // A connection that has not delivered a whole message in this time is
  // dropped.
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
  void OnNewConnection();
  void Serve(QLocalSocket* socket);

  Handler handler_;
  std::chrono::milliseconds clientTimeout_;
  QLocalServer* server_;
  int clients_ = 0;
};
