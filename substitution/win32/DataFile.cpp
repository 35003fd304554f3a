// DataFile.ini on Windows: opened for reading and writing with a share mode
// of 0, so no other program can open it while it is read.
#include "substitution/DataFile.h"

#include <windows.h>

#include <new>

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

DataFileContents ReadDataFile() {
  DataFileContents contents;
  FileHandle file(CreateFileW(L".\\DataFile.ini", GENERIC_READ | GENERIC_WRITE,
                              0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return contents;
  contents.opened = true;

  DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) size = 0;
  // On 32-bit Windows a file can be larger than any string the program may
  // hold; such a buffer cannot be had, like one the memory cannot hold.
  if (size > contents.bytes.max_size()) return contents;
  try {
    contents.bytes.resize(size);
  } catch (const std::bad_alloc&) {
    contents.bytes.clear();
    return contents;
  }
  SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
  // A failed or short read keeps what was read.
  DWORD read = 0;
  if (size > 0 &&
      !ReadFile(file.get(), contents.bytes.data(), size, &read, nullptr)) {
    read = 0;
  }
  contents.bytes.resize(read);
  return contents;
}
