// What tells one version of a file from the next without reading it, for
// the user dictionary's watcher. Each platform asks its own file system
// (speech/linux/userdict/, speech/windows/userdict/): the standard library
// knows no file's identity.
#pragma once

#include <cstdint>
#include <filesystem>

struct FileVersion {
  bool exists = false;
  std::int64_t modified = 0;  // in the file system's own units
  std::uintmax_t size = 0;
  // The inode or file index: another file put in its place (an editor
  // saving through a rename) has another.
  std::uintmax_t identity = 0;
  bool operator==(const FileVersion&) const = default;
};

// The version of `file` now; `exists` false when it cannot be looked at.
FileVersion FileVersionOf(const std::filesystem::path& file);
