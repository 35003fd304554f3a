// SHA-256 digests, from the platform's own library (nettle on Linux, CNG on
// Windows): the checks of data files and voices, the user dictionary's
// compiled names.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::string_view bytes);
  // The digest of everything added; nothing may be added after it.
  Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// `size` bytes of a digest (of any kind) in lowercase hexadecimal.
std::string HexDigest(const std::uint8_t* digest, std::size_t size);

// The digest of `bytes`, in lowercase hexadecimal.
std::string Sha256Hex(std::string_view bytes);

// The digest of a file's contents in lowercase hexadecimal; empty when it
// cannot be read.
std::string FileSha256Hex(const std::filesystem::path& file);
