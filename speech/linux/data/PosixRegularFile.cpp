/*
 * Opens a file only when it is a regular one and reads it at given offsets. The constructor either
 * keeps the descriptor with its size and identity or leaves a problem text, and the destructor
 * closes only a descriptor that was kept.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "speech/japanese/data/RegularFile.h"

namespace {

std::string Time(const struct timespec& time) {
  return std::to_string(time.tv_sec) + '.' + std::to_string(time.tv_nsec);
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& file) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before its type could
  // be checked.
  const int fd =
      ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    problem_ = errno == ENOENT ? "missing"
                               : std::string("cannot be opened (") +
                                     std::strerror(errno) + ")";
    return;
  }
  // fstat asks about the descriptor already open, so the type, size and identity belong to the
  // very file that is read later.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    problem_ = "not a regular file";
    return;
  }
  handle_ = fd;
  open_ = true;
  size_ = static_cast<std::uint64_t>(status.st_size);
  // The change time is included because setting the modification time back does not set it back
  // too.
  identity_ = std::to_string(status.st_dev) + ' ' +
              std::to_string(status.st_ino) + ' ' +
              std::to_string(status.st_size) + ' ' + Time(status.st_mtim) +
              ' ' + Time(status.st_ctim);
}

RegularFile::~RegularFile() {
  if (open_) ::close(static_cast<int>(handle_));
}

// May give fewer bytes than asked, 0 at the end of the file and -1 on failure. pread leaves the
// file position alone, so reads do not depend on each other's order.
std::int64_t RegularFile::ReadAt(std::uint64_t offset, char* buffer,
                                 std::size_t size) const {
  while (true) {
    const ssize_t got = ::pread(static_cast<int>(handle_), buffer, size,
                                static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}
