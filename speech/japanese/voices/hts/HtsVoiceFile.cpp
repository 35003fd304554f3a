/*
 * Compares a file's size and SHA-256 digest with the expected ones, the cheap size test first, and
 * returns the first problem found as text.
 */
#include "speech/japanese/voices/hts/HtsVoiceFile.h"

#include "speech/japanese/data/Sha256.h"

std::string CheckHtsVoiceFile(const std::filesystem::path& file,
                              std::uintmax_t expectedSize,
                              std::string_view expectedSha256) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return "missing";
  // Only a shorter file is reported before hashing; a longer one is hashed and comes out as
  // damaged.
  if (size < expectedSize) {
    return "truncated: " + std::to_string(size) + " of " +
           std::to_string(expectedSize) + " bytes";
  }
  const std::string digest = FileSha256Hex(file);
  if (digest.empty()) return "cannot be read";
  if (size != expectedSize || digest != expectedSha256)
    return "damaged: its contents differ from the voice's (sha256 " + digest +
           ")";
  return "";
}
