/*
 * Settles which process holds the per-user lock file and lets a later one pass its text over a
 * Unix socket instead. ClaimOrHandOver alternates a non-blocking lock attempt with TryHandOver
 * until one of them settles the role or the patience has run out. The lock alone decides who is
 * first; the socket only carries the message, so a failed connection means another round, not that
 * no instance exists. An empty result from InstanceDirectory leaves the role at Alone.
 */
#include "ui/qt/InstanceClaim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ui/HandOver.h"

namespace {

// The instance is known by the window title.
constexpr char kSocketName[] = "/Talvoro";
constexpr char kLockName[] = "/Talvoro.lock";

using Clock = std::chrono::steady_clock;

// lstat does not follow a symbolic link, so a link to a directory fails S_ISDIR. Any group or
// other permission bit disqualifies: 0700 passes, while 0750 leaves 050 under the mask.
bool IsPrivateDirectory(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

// sizeof kSocketName counts the terminating zero, 9 bytes in all, so with Linux's 108-byte
// sun_path a directory of up to 99 bytes fits.
bool SocketPathFits(const std::string& directory) {
  return directory.size() + sizeof kSocketName <= sizeof(sockaddr_un::sun_path);
}

enum class Attempt { Handled, NotListening, NoAnswer };

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a peer that has closed into an error return; without it SIGPIPE would end
    // this process.
    const ssize_t n =
        ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Connects, sends the message and waits for the instance's answer.
Attempt TryHandOver(const std::string& socketPath,
                    const std::vector<std::uint8_t>& message,
                    Clock::time_point deadline) {
  const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Attempt::NotListening;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy adds no terminator; the zeroed address and the byte held back supply it.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address),
                sizeof address) != 0) {
    return Attempt::NotListening;
  }
  if (!SendAll(fd.get(), message)) return Attempt::NotListening;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    // Returning here also keeps a negative timeout from poll, which would wait without limit. A
    // remainder under one millisecond is cut to zero and counts as expired.
    if (left.count() <= 0) return Attempt::NoAnswer;
    pollfd wait{fd.get(), POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Attempt::NoAnswer;
    std::uint8_t answer = 0;
    const ssize_t n = ::recv(fd.get(), &answer, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    // A closed connection without the answer: the instance is going away
    // (or refused the message); the caller tries again.
    return n == 1 && answer == HAND_OVER_ACK ? Attempt::Handled
                                             : Attempt::NotListening;
  }
}

}  // namespace

std::string InstanceDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && runtime[0] == '/') {
    const std::string directory(runtime);
    if (SocketPathFits(directory) && IsPrivateDirectory(directory)) {
      return directory;
    }
  }
  const std::string fallback = "/tmp/talvoro-" + std::to_string(::geteuid());
  ::mkdir(fallback.c_str(), 0700);  // fails harmlessly when it exists
  // Someone else's directory, or one that others can write, is not used.
  return IsPrivateDirectory(fallback) ? fallback : std::string();
}

InstanceClaim ClaimOrHandOver(const std::string& directory,
                              std::u16string_view text,
                              std::chrono::milliseconds patience) {
  InstanceClaim claim;
  if (directory.empty() || !SocketPathFits(directory)) return claim;
  claim.socketPath = directory + kSocketName;
  // Opened once and kept across the retries. O_CLOEXEC matters because a flock belongs to the open
  // file: a program started from here would otherwise inherit it and keep the lock held.
  UniqueFd lock(::open((directory + kLockName).c_str(),
                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) return claim;

  const std::vector<std::uint8_t> message =
      EncodeHandOverMessage(HAND_OVER_TEXT, text);
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      // Whatever socket is left belongs to an instance that has ended.
      ::unlink(claim.socketPath.c_str());
      claim.role = InstanceClaim::Role::First;
      // The lock lasts as long as this descriptor, so the caller must keep the claim's lock alive
      // while it runs as the instance.
      claim.lock = std::move(lock);
      return claim;
    }
    switch (TryHandOver(claim.socketPath, message, deadline)) {
      case Attempt::Handled:
        claim.role = InstanceClaim::Role::HandedOver;
        return claim;
      case Attempt::NoAnswer:
        claim.role = InstanceClaim::Role::NoAnswer;
        return claim;
      case Attempt::NotListening:
        break;  // still starting, or just ending: try again
    }
    // Tested after the attempts, so even a patience of zero tries the lock and the socket once.
    if (Clock::now() >= deadline) {
      claim.role = InstanceClaim::Role::NoAnswer;
      return claim;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
