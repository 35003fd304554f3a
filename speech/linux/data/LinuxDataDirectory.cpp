/*
 * Finds the data folder by trying three places in order: a non-empty TALVORO_DATA_DIR, the share
 * folder that belongs to the running executable, and the folder fixed at build time.
 */
#include <cstdlib>
#include <system_error>

#include "speech/japanese/data/DataDirectory.h"

std::filesystem::path TalvoroDataDirectory() {
  if (const char* fromEnvironment = std::getenv("TALVORO_DATA_DIR");
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    return fromEnvironment;
  }
  std::error_code error;
  const std::filesystem::path executable =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // An executable /usr/bin/talvoro gives /usr after two parent steps, and so /usr/share/talvoro.
    const std::filesystem::path installed =
        executable.parent_path().parent_path() / "share" / "talvoro";
    if (std::filesystem::is_directory(installed, error)) return installed;
  }
  return TALVORO_BUILD_DATA_DIR;
}
