// Data files opened only when they are regular files: opened without
// blocking (a FIFO in a data file's place would wait for a writer for
// ever), then checked, so that no directory, FIFO or device is ever read,
// and read only up to a bound. The opening and reading are the platform's
// (speech/linux/data/PosixRegularFile.cpp,
// speech/windows/data/Win32RegularFile.cpp).
#pragma once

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

  bool IsOpen() const { return open_; }
  const std::string& Problem() const { return problem_; }
  std::uint64_t Size() const { return size_; }
  // What changes when the file does: its device and file number, size and
  // times, as one text.
  const std::string& Identity() const { return identity_; }

  // Gives `take` the file's bytes in order, in parts; false when it cannot
  // be read or grows meanwhile.
  bool ReadAll(const std::function<void(std::string_view part)>& take) const;
  // Up to `size` bytes from the start.
  std::string ReadStart(std::size_t size) const;

 private:
  // Up to `size` bytes at `offset` into `buffer`: how many, 0 at the end,
  // -1 when the file cannot be read.
  std::int64_t ReadAt(std::uint64_t offset, char* buffer,
                      std::size_t size) const;

  std::intptr_t handle_ = -1;  // the platform's file descriptor or HANDLE
  bool open_ = false;
  std::uint64_t size_ = 0;
  std::string identity_;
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
