#include "speech/japanese/voices/hts/HtsVoiceFile.h"

#include <nettle/sha2.h>

#include <fstream>
#include <vector>

std::string FileSha256(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  sha256_ctx context;
  sha256_init(&context);
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    sha256_update(&context, static_cast<std::size_t>(in.gcount()),
                  reinterpret_cast<const std::uint8_t*>(buffer.data()));
  }
  if (in.bad()) return "";
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string CheckHtsVoiceFile(const std::filesystem::path& file,
                              std::uintmax_t expectedSize,
                              std::string_view expectedSha256) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return "missing";
  if (size < expectedSize) {
    return "truncated: " + std::to_string(size) + " of " +
           std::to_string(expectedSize) + " bytes";
  }
  const std::string digest = FileSha256(file);
  if (digest.empty()) return "cannot be read";
  if (size != expectedSize || digest != expectedSha256)
    return "damaged: its contents differ from the voice's (sha256 " + digest +
           ")";
  return "";
}
