// The single-instance hand-over over a real local socket: the running
// instance's server against well-behaved, malformed and hostile clients,
// and the start-up claim against a running, a starting and a killed
// instance.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/HandOver.h"
#include "ui/qt/HandOverServer.h"
#include "ui/qt/InstanceClaim.h"

using namespace std::chrono_literals;

namespace {

struct Received {
  std::uint32_t type;
  std::u16string text;
};

// A client on its own thread, so that the server's event loop can run on
// the test's: connects, sends `bytes`, optionally keeps the line open, and
// records whether the one-byte answer came.
class Client {
 public:
  Client(const std::string& path, std::vector<std::uint8_t> bytes,
         bool closeAfterSending = false)
      : thread_([this, path, bytes = std::move(bytes), closeAfterSending] {
          Run(path, bytes, closeAfterSending);
        }) {}
  ~Client() {
    stop_ = true;
    thread_.join();
  }

  bool finished() const { return finished_; }
  bool acknowledged() const { return acknowledged_; }
  bool connected() const { return connected_; }

 private:
  void Run(const std::string& path, const std::vector<std::uint8_t>& bytes,
           bool closeAfterSending) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    connected_ = ::connect(fd, reinterpret_cast<sockaddr*>(&address),
                           sizeof address) == 0;
    if (connected_ && !bytes.empty()) {
      (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    if (connected_ && !closeAfterSending) {
      timeval tick{0, 20000};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
      while (!stop_) {
        std::uint8_t answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1) acknowledged_ = answer == HAND_OVER_ACK;
        if (n >= 0) break;  // answer or end of stream
      }
    }
    ::close(fd);
    finished_ = true;
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> acknowledged_{false};
  std::atomic<bool> connected_{false};
  std::thread thread_;
};

std::vector<std::uint8_t> Header(std::uint32_t type, std::uint32_t byteCount) {
  std::vector<std::uint8_t> bytes = {'T', 'L', 'V', 'H'};
  for (std::uint32_t value : {type, byteCount}) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  return bytes;
}

// Waits for `pid` to end; its exit status, or -1 on a timeout.
int WaitForChild(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    QTest::qWait(5);
  }
}

}  // namespace

class HandOverServerTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void wholeRecordIsHandledThenAnswered();
  void otherTypesReachTheHandlerToBeIgnored();
  void malformedRecordsAreDropped();
  void silentAndDyingClientsDoNotBlockOthers();
  void tooManyClientsAreTurnedAway();
  void crowdOfDyingSilentAndGoodClients();
  void anotherUserIsRefused();
  void secondStartHandsOverToTheFirst();
  void killedFirstInstanceDoesNotBlockTheNext();
  void instanceDirectoryIsPrivate();

 private:
  bool Listen() {
    server_ = std::make_unique<HandOverServer>(
        [this](std::uint32_t type, std::u16string text) {
          received_.push_back({type, std::move(text)});
        },
        300ms);
    return server_->Listen(QString::fromStdString(socketPath_));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::string directory_;
  std::string socketPath_;
  std::unique_ptr<HandOverServer> server_;
  std::vector<Received> received_;
};

void HandOverServerTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  directory_ = dir_->path().toStdString();
  QCOMPARE(::chmod(directory_.c_str(), 0700), 0);
  socketPath_ = directory_ + "/Talvoro";
  received_.clear();
}

void HandOverServerTest::cleanup() {
  server_.reset();
  dir_.reset();
}

void HandOverServerTest::wholeRecordIsHandledThenAnswered() {
  QVERIFY(Listen());
  const std::u16string text = u"三つの 単語 です";
  Client client(socketPath_, EncodeHandOverMessage(HAND_OVER_TEXT, text));
  QTRY_VERIFY(client.finished());
  QVERIFY(client.acknowledged());
  QCOMPARE(received_.size(), 1u);
  QCOMPARE(received_[0].type, HAND_OVER_TEXT);
  QVERIFY(received_[0].text == text);

  // An empty command line is handed over too, as an empty text.
  Client empty(socketPath_, EncodeHandOverMessage(HAND_OVER_TEXT, u""));
  QTRY_VERIFY(empty.finished());
  QVERIFY(empty.acknowledged());
  QCOMPARE(received_.size(), 2u);
  QVERIFY(received_[1].text.empty());
}

void HandOverServerTest::otherTypesReachTheHandlerToBeIgnored() {
  QVERIFY(Listen());
  Client client(socketPath_, EncodeHandOverMessage(2, u"x"));
  QTRY_VERIFY(client.finished());
  QCOMPARE(received_.size(), 1u);
  QCOMPARE(received_[0].type, 2u);
}

void HandOverServerTest::malformedRecordsAreDropped() {
  QVERIFY(Listen());
  std::vector<std::uint8_t> wrongMagic = EncodeHandOverMessage(1, u"x");
  wrongMagic[0] = 'X';
  const std::vector<std::uint8_t> cases[] = {
      wrongMagic,
      Header(1, HAND_OVER_MAX_DATA_BYTES + 2),
      Header(1, 0xFFFFFFFFu),
      {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1'},
  };
  for (const auto& bytes : cases) {
    Client client(socketPath_, bytes);
    QTRY_VERIFY(client.finished());
    QVERIFY(!client.acknowledged());
  }
  QVERIFY(received_.empty());
}

void HandOverServerTest::silentAndDyingClientsDoNotBlockOthers() {
  QVERIFY(Listen());
  // Connects and says nothing.
  Client silent(socketPath_, {});
  // Announces 100 bytes, sends 10 and goes.
  std::vector<std::uint8_t> cut = Header(1, 100);
  cut.insert(cut.end(), 10, 'a');
  Client dying(socketPath_, cut, /*closeAfterSending=*/true);
  QTRY_VERIFY(dying.finished());

  Client good(socketPath_, EncodeHandOverMessage(1, u"後から"));
  QTRY_VERIFY(good.finished());
  QVERIFY(good.acknowledged());
  QCOMPARE(received_.size(), 1u);
  QVERIFY(received_[0].text == u"後から");

  // The silent one is dropped once its time is up.
  QVERIFY(!silent.finished());
  QTRY_VERIFY_WITH_TIMEOUT(silent.finished(), 3000);
  QVERIFY(!silent.acknowledged());
  QCOMPARE(received_.size(), 1u);
}

void HandOverServerTest::tooManyClientsAreTurnedAway() {
  QVERIFY(Listen());
  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < HandOverServer::kMaxClients; ++i) {
    idle.push_back(
        std::make_unique<Client>(socketPath_, std::vector<std::uint8_t>{}));
  }
  QTest::qWait(50);
  Client extra(socketPath_, EncodeHandOverMessage(1, u"溢れ"));
  QTRY_VERIFY(extra.finished());
  QVERIFY(!extra.acknowledged());
  // Once the idle ones are dropped, a client gets through again.
  QTRY_VERIFY_WITH_TIMEOUT(idle.back()->finished(), 3000);
  Client later(socketPath_, EncodeHandOverMessage(1, u"次"));
  QTRY_VERIFY(later.finished());
  QVERIFY(later.acknowledged());
}

// Second starts that die at every step of the exchange, silent ones and
// good ones, all at once and in several waves: the server survives, every
// good start is handled exactly once, and a text that came whole before its
// sender died is handled at most once (the crowd may have turned it away).
void HandOverServerTest::crowdOfDyingSilentAndGoodClients() {
  InstanceClaim first = ClaimOrHandOver(directory_, u"", 1s);
  QCOMPARE(first.role, InstanceClaim::Role::First);
  QVERIFY(Listen());
  std::vector<std::uint8_t> cut = Header(1, 100);
  cut.insert(cut.end(), 10, 'a');
  std::vector<std::uint8_t> largeCut = Header(1, 1u << 20);
  largeCut.resize(largeCut.size() + 200'000, 'b');
  const auto numbered = [](std::u16string_view stem, int wave, int i) {
    return std::u16string(stem) + static_cast<char16_t>(u'0' + wave) +
           static_cast<char16_t>(u'a' + i);
  };
  constexpr int kWaves = 4;
  constexpr int kGoodPerWave = 6;
  std::vector<std::unique_ptr<Client>> clients;
  const auto add = [&](std::vector<std::uint8_t> bytes, bool close) {
    clients.push_back(
        std::make_unique<Client>(socketPath_, std::move(bytes), close));
  };
  std::vector<std::u16string> good;
  for (int wave = 0; wave < kWaves; ++wave) {
    std::atomic<int> handedOver{0};
    std::vector<std::thread> starts;
    for (int i = 0; i < kGoodPerWave; ++i) {
      good.push_back(numbered(u"良", wave, i));
      starts.emplace_back([this, text = good.back(), &handedOver] {
        if (ClaimOrHandOver(directory_, text, 10s).role ==
            InstanceClaim::Role::HandedOver) {
          ++handedOver;
        }
      });
      add({}, /*close=*/true);  // gone at once
      add(cut, /*close=*/true);
      add(i % 2 == 0 ? largeCut : Header(1, 40), /*close=*/true);
      add(EncodeHandOverMessage(1, numbered(u"死", wave, i)), /*close=*/true);
      if (i % 3 == 0) add({}, /*close=*/false);  // silent
    }
    QTRY_VERIFY_WITH_TIMEOUT(handedOver.load() == kGoodPerWave, 15000);
    for (auto& start : starts) start.join();
  }
  QTRY_VERIFY_WITH_TIMEOUT(
      std::all_of(clients.begin(), clients.end(),
                  [](const auto& client) { return client->finished(); }),
      5000);
  std::vector<std::u16string> goodReceived;
  std::vector<std::u16string> diedReceived;
  for (const auto& item : received_) {
    QCOMPARE(item.type, HAND_OVER_TEXT);
    (item.text.starts_with(u"良") ? goodReceived : diedReceived)
        .push_back(item.text);
  }
  std::sort(goodReceived.begin(), goodReceived.end());
  std::sort(good.begin(), good.end());
  QVERIFY(goodReceived == good);
  std::sort(diedReceived.begin(), diedReceived.end());
  QVERIFY(std::adjacent_find(diedReceived.begin(), diedReceived.end()) ==
          diedReceived.end());
  for (const auto& text : diedReceived) QVERIFY(text.starts_with(u"死"));

  // Once the crowd has gone: a text sent whole by a start that died at once
  // is handled, and a good start is still answered.
  received_.clear();
  Client gone(socketPath_, EncodeHandOverMessage(1, u"最後"), true);
  QTRY_COMPARE(received_.size(), 1u);
  QVERIFY(received_[0].text == u"最後");
  Client after(socketPath_, EncodeHandOverMessage(1, u"後"));
  QTRY_VERIFY(after.finished());
  QVERIFY(after.acknowledged());
}

void HandOverServerTest::anotherUserIsRefused() {
  if (::geteuid() != 0) QSKIP("needs root to act as another user");
  QVERIFY(Listen());
  // Open the way on purpose, so that only the credential check is left.
  QCOMPARE(::chmod(directory_.c_str(), 0777), 0);
  QCOMPARE(::chmod(socketPath_.c_str(), 0777), 0);
  const std::vector<std::uint8_t> message = EncodeHandOverMessage(1, u"よそ者");
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath_.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address)) {
      ::_exit(11);
    }
    (void)::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
    std::uint8_t answer = 0;
    ::_exit(::recv(fd, &answer, 1, 0) == 1 ? 1 : 0);
  }
  QCOMPARE(WaitForChild(child, 5s), 0);
  QVERIFY(received_.empty());
}

void HandOverServerTest::secondStartHandsOverToTheFirst() {
  InstanceClaim first = ClaimOrHandOver(directory_, u"", 1s);
  QCOMPARE(first.role, InstanceClaim::Role::First);
  QCOMPARE(first.socketPath, socketPath_);
  QVERIFY(Listen());
  const pid_t child = ::fork();
  if (child == 0) {
    const InstanceClaim second = ClaimOrHandOver(directory_, u"二番目", 5s);
    ::_exit(second.role == InstanceClaim::Role::HandedOver ? 0 : 1);
  }
  QCOMPARE(WaitForChild(child, 5s), 0);
  QCOMPARE(received_.size(), 1u);
  QVERIFY(received_[0].text == u"二番目");

  // An instance that holds the lock but never listens: the start gives up
  // after its patience instead of becoming a second first instance.
  server_.reset();
  const auto start = std::chrono::steady_clock::now();
  const InstanceClaim stuck = ClaimOrHandOver(directory_, u"x", 200ms);
  QCOMPARE(stuck.role, InstanceClaim::Role::NoAnswer);
  QVERIFY(std::chrono::steady_clock::now() - start >= 200ms);
}

void HandOverServerTest::killedFirstInstanceDoesNotBlockTheNext() {
  int ready[2];
  QCOMPARE(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    InstanceClaim claim = ClaimOrHandOver(directory_, u"", 1s);
    if (claim.role != InstanceClaim::Role::First) ::_exit(1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    claim.socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 4);
    (void)::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  QCOMPARE(::read(ready[0], &byte, 1), ssize_t{1});
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  QCOMPARE(WaitForChild(child, 5s), 128);
  struct stat info {};
  QCOMPARE(::stat(socketPath_.c_str(), &info), 0);  // the socket is left

  const auto start = std::chrono::steady_clock::now();
  const InstanceClaim next = ClaimOrHandOver(directory_, u"", 5s);
  QCOMPARE(next.role, InstanceClaim::Role::First);
  QVERIFY(std::chrono::steady_clock::now() - start < 1s);
  QVERIFY(Listen());  // the stale socket was cleared away
}

void HandOverServerTest::instanceDirectoryIsPrivate() {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  const std::string fallback = "/tmp/talvoro-" + std::to_string(::geteuid());
  QCOMPARE(::setenv("XDG_RUNTIME_DIR", directory_.c_str(), 1), 0);
  QCOMPARE(InstanceDirectory(), directory_);
  // Readable by others, or relative: not used.
  QCOMPARE(::chmod(directory_.c_str(), 0755), 0);
  QCOMPARE(InstanceDirectory(), fallback);
  QCOMPARE(::setenv("XDG_RUNTIME_DIR", "relative/dir", 1), 0);
  QCOMPARE(InstanceDirectory(), fallback);
  struct stat info {};
  QCOMPARE(::lstat(fallback.c_str(), &info), 0);
  QCOMPARE(info.st_mode & 0777, 0700u);
  if (saved.isNull()) {
    ::unsetenv("XDG_RUNTIME_DIR");
  } else {
    ::setenv("XDG_RUNTIME_DIR", saved.constData(), 1);
  }
}

QTEST_GUILESS_MAIN(HandOverServerTest)
#include "HandOverServerTest.moc"
