// A file's version from GetFileInformationByHandle: last write time (100 ns
// units), size, file index. The file is opened without any access and
// shared every way, so that the user's editor can go on writing, renaming
// or deleting it meanwhile.
#include <windows.h>

#include "speech/japanese/reading/userdict/FileVersion.h"

FileVersion FileVersionOf(const std::filesystem::path& file) {
  FileVersion version;
  if (file.empty()) return version;
  // FILE_FLAG_BACKUP_SEMANTICS: a folder in the file's place is looked at
  // too (and then found unreadable), as stat() does.
  const HANDLE handle = CreateFileW(
      file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return version;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return version;
  const auto join = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  version.exists = true;
  version.modified = static_cast<std::int64_t>(join(
      info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  version.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  version.identity = join(info.nFileIndexHigh, info.nFileIndexLow);
  return version;
}
