/*
 * Joins names onto the data folder and converts paths to and from UTF-8, copying the bytes
 * unchanged between char and char8_t strings.
 */
#include "speech/japanese/data/DataDirectory.h"

std::filesystem::path TalvoroDataPath(const std::filesystem::path& relative) {
  return TalvoroDataDirectory() / relative;
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
