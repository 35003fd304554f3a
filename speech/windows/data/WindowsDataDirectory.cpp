/*
 * Finds the data directory: a non-empty TALVORO_DATA_DIR is taken as it stands, otherwise it is
 * "data" beside the executable.
 */
#include <windows.h>

#include <cstdlib>
#include <string>

#include "speech/japanese/data/DataDirectory.h"

namespace {

// The running program's own file, however long its path.
std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A cut path returns the full buffer size, 260 at first, so only a smaller length is complete;
    // the next try has 520.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: a longer buffer
  }
}

}  // namespace

std::filesystem::path TalvoroDataDirectory() {
  if (const wchar_t* fromEnvironment = _wgetenv(L"TALVORO_DATA_DIR");
      fromEnvironment != nullptr && *fromEnvironment != L'\0') {
    return fromEnvironment;
  }
  return std::filesystem::path(ExecutablePath()).parent_path() / L"data";
}
