// DataFile.ini on POSIX systems. Exclusive access is an flock() lock, which
// every Talvoro honours the way Windows honours a share mode of 0.
#include "substitution/DataFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

DataFileContents ReadDataFile() {
  DataFileContents contents;
  FileDescriptor file(
      ::open("DataFile.ini", O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (file.get() < 0) return contents;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return contents;
  contents.opened = true;

  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || info.st_size <= 0) return contents;
  try {
    contents.bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    contents.bytes.clear();
    return contents;
  }
  // A short read keeps what was read.
  std::size_t total = 0;
  while (total < contents.bytes.size()) {
    const ssize_t got = ::read(file.get(), contents.bytes.data() + total,
                               contents.bytes.size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  contents.bytes.resize(total);
  return contents;
}
