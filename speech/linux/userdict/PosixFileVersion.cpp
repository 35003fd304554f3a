// A file's version from stat(): nanosecond modification time, size, inode.
#include <sys/stat.h>

#include "speech/japanese/reading/userdict/FileVersion.h"

FileVersion FileVersionOf(const std::filesystem::path& file) {
  FileVersion version;
  struct stat info;
  // An empty path or a failed stat returns before `exists` is set. stat follows symbolic links, so
  // a link gives the time, size and inode of its target.
  if (file.empty() || ::stat(file.c_str(), &info) != 0) return version;
  version.exists = true;
  version.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
      info.st_mtim.tv_nsec;
  version.size = static_cast<std::uintmax_t>(info.st_size);
  version.identity = static_cast<std::uintmax_t>(info.st_ino);
  return version;
}
