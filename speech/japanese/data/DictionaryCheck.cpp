/*
 * Decides whether the dictionary's files fit to be loaded, stopping at the first problem. Each
 * file must open as a regular file; the package's record then decides, and only without one is the
 * size implied by the header compared with the real size. CheckDictionaryStructure goes straight
 * to that comparison, which reads no more than the first 72 bytes.
 */
#include "speech/japanese/data/DictionaryCheck.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/PackagedDictionary.h"
#include "speech/japanese/data/RegularFile.h"

namespace {

// naist-jdic's files as MeCab loads them.
constexpr const char* kDictionaryFiles[] = {"sys.dic", "matrix.bin", "char.bin",
                                            "unk.dic"};

// Reads four bytes as a little-endian number whatever the machine's byte order: 01 02 00 00 gives
// 513. The caller makes sure that at + 4 bytes exist.
std::uint32_t Word32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |=
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]))
        << (8 * i);
  }
  return value;
}

std::string CheckStructure(const std::string& name, const RegularFile& file) {
  constexpr std::size_t kHeader = 72;
  const std::string head = file.ReadStart(kHeader);
  // Eight bytes cover the words at 0 and 4; the later offsets are read only when all 72 bytes are
  // there.
  if (head.size() < 8) return "damaged: too short";
  const std::string_view bytes(head);
  const std::uint64_t size = file.Size();
  bool sound = false;
  if (name == "matrix.bin") {
    const std::uint64_t left = Word32(bytes, 0) & 0xFFFF;
    const std::uint64_t right = Word32(bytes, 0) >> 16;
    // Two bytes for each pair after a 4-byte header: a first word of 0x00020003 means 3 by 2, so
    // 16 bytes. The 64-bit factors keep the product from overflowing.
    sound = size == 4 + 2 * left * right;
  } else if (name == "char.bin") {
    const std::uint64_t categories = Word32(bytes, 0);
    // The number of categories, 32 bytes of name for each, then 0xFFFF
    // entries of four bytes.
    sound = categories < 256 && size == 4 + 32 * categories + 4 * 0xFFFF;
  } else if (head.size() == kHeader) {
    // sys.dic, unk.dic: magic, version, type, lexicon size, left and right
    // sizes, then the sizes of the double array, tokens and features.
    const std::uint64_t parts = std::uint64_t{Word32(bytes, 24)} +
                                Word32(bytes, 28) + Word32(bytes, 32);
    // The first word is the file size XORed with a constant, so the same XOR gives the size back.
    sound = (Word32(bytes, 0) ^ 0xef718f77u) == size &&
            Word32(bytes, 4) == 102 && size == kHeader + parts;
  }
  return sound ? "" : "damaged: its header does not match its size";
}

std::string CheckDictionaryFile(const std::filesystem::path& path,
                                const std::string& name) {
  const RegularFile file(path);
  if (!file.IsOpen()) return file.Problem();
  // An empty string is a verdict too, namely a match; only nullopt leads on to the structure
  // check.
  if (std::optional<std::string> packaged = CheckAgainstPackage(file, name))
    return *packaged;
  return CheckStructure(name, file);
}

}  // namespace

std::string CheckDictionaryStructure(const std::filesystem::path& path) {
  const RegularFile file(path);
  if (!file.IsOpen()) return file.Problem();
  return CheckStructure(path.filename().string(), file);
}

std::string CheckSystemDictionary(const std::filesystem::path& folder) {
  for (const char* name : kDictionaryFiles) {
    const std::filesystem::path file = folder / name;
    const std::string problem = CheckDictionaryFile(file, name);
    if (!problem.empty()) return Utf8Path(file) + ": " + problem;
  }
  return "";
}
