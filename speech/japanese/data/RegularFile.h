// Data files opened only when they are regular files: opened without
// blocking (a FIFO in a data file's place would wait for a writer for
// ever), then checked with fstat, so that no directory, FIFO or device is
// ever read, and read only up to a bound.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegularFile {
 public:
  // Opens `file` when it is a regular file (after symbolic links); else
  // IsOpen() is false and Problem() says why ("missing", "not a regular
  // file", "cannot be opened (...)").
  explicit RegularFile(const std::filesystem::path& file);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Problem() const { return problem_; }
  const struct stat& Status() const { return status_; }
  std::uint64_t Size() const {
    return static_cast<std::uint64_t>(status_.st_size);
  }

  // Gives `take` the file's bytes in order, in parts; false when it cannot
  // be read or grows meanwhile.
  bool ReadAll(const std::function<void(std::string_view part)>& take) const;
  // Up to `size` bytes from the start.
  std::string ReadStart(std::size_t size) const;

 private:
  int fd_ = -1;
  struct stat status_ {};
  std::string problem_;
};

// At most `maxBytes` of `file`, a regular file; nullopt, with `problem`
// saying what is wrong ("missing", "not a regular file", "larger than N
// bytes", ...), otherwise.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file,
                                           std::size_t maxBytes,
                                           std::string& problem);

// The lines of `text`, each without its line end.
std::vector<std::string_view> TextLines(std::string_view text);
