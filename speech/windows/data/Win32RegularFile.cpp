/*
 * Opens a path for reading by offset if it is a plain disk file, turning away directories, devices
 * and pipes. The constructor ends in one of two states: a handle with size and identity recorded
 * and open_ set, or a reason in problem_ and nothing left open. ReadAt uses that handle, and the
 * destructor closes it only when open_ is set.
 */
#include <windows.h>

#include <algorithm>

#include "speech/japanese/data/RegularFile.h"

namespace {

// The cast comes before the shift, since a 32-bit DWORD cannot be shifted by 32: high 1 and low 5
// give 4294967301.
std::uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

std::string Time(const FILETIME& time) {
  return std::to_string(Join(time.dwHighDateTime, time.dwLowDateTime));
}

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& file) {
  // A directory opens only with FILE_FLAG_BACKUP_SEMANTICS: told apart
  // first, so that it is "not a regular file" rather than "access denied".
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    problem_ = "not a regular file";
    return;
  }
  // Full sharing lets other programs write, rename or delete the file while it is open here.
  const HANDLE opened =
      CreateFileW(file.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    problem_ =
        error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
            ? "missing"
            : "cannot be opened (Windows error " + std::to_string(error) + ")";
    return;
  }
  // Devices (NUL, CON, a serial port) and pipes are not disk files.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(opened) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(opened, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(opened);
    problem_ = "not a regular file";
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(opened);
  open_ = true;
  size_ = Join(information.nFileSizeHigh, information.nFileSizeLow);
  // Volume and index tell files apart; size and times change the string when the same file is
  // rewritten.
  identity_ = std::to_string(information.dwVolumeSerialNumber) + ' ' +
              std::to_string(
                  Join(information.nFileIndexHigh, information.nFileIndexLow)) +
              ' ' + std::to_string(size_) + ' ' +
              Time(information.ftLastWriteTime) + ' ' +
              Time(information.ftCreationTime);
}

RegularFile::~RegularFile() {
  if (open_) CloseHandle(AsHandle(handle_));
}

std::int64_t RegularFile::ReadAt(std::uint64_t offset, char* buffer,
                                 std::size_t size) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  // At most 1 GiB per call, so a short count does not by itself mean the end of the file.
  const DWORD wanted =
      static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
  DWORD got = 0;
  // With an offset given, a read starting at the end fails with ERROR_HANDLE_EOF, which becomes 0
  // here.
  if (!ReadFile(AsHandle(handle_), buffer, wanted, &got, &at))
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return got;
}
