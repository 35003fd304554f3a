/*
 * Turns digests into hexadecimal text and hashes strings in one go or files in 64 KB pieces, so
 * that a large file is never held in memory whole.
 */
#include "speech/japanese/data/Sha256.h"

#include <fstream>
#include <vector>

std::string HexDigest(const std::uint8_t* digest, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: 0xa7 becomes "a7".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

namespace {

std::string Hex(const Sha256::Digest& digest) {
  return HexDigest(digest.data(), digest.size());
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  Sha256 hash;
  hash.Add(bytes);
  return Hex(hash.Finish());
}

std::string FileSha256Hex(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  Sha256 hash;
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short, so gcount says how many bytes are valid.
    hash.Add(
        std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
  // The loop also ends at a normal end of file; bad() singles out a real read error.
  if (in.bad()) return "";
  return Hex(hash.Finish());
}
