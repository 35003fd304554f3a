// The yardstick for talvoro-say's whole-process speed: the same work as
// `talvoro-say --print --utf16 --table TABLE`, with the literal reference
// scan doing the rewriting. Reads UTF-16LE units on standard input and
// writes the rewritten units to standard output, both in large blocks.
//
// Usage: talvoro_literal_substitute TABLE <in.u16 >out.u16
#include <cstdio>
#include <string>

#include "bench/JapaneseLikeText.h"
#include "substitution/SubstitutionTable.h"
#include "substitution/testing/ReferenceSubstitution.h"

namespace {

std::string ReadAll(std::FILE* file) {
  std::string bytes;
  char block[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    bytes.append(block, got);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TABLE <in.u16 >out.u16\n", argv[0]);
    return 2;
  }
  std::FILE* tableFile = std::fopen(argv[1], "rb");
  if (tableFile == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  SubstitutionTable table;
  ParseSubstitutionBytes(ReadAll(tableFile), table);
  std::fclose(tableFile);

  const std::string bytes = ReadAll(stdin);
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  const std::u16string output =
      ReferenceApplySubstitutions(text.c_str(), table);
  const std::string out = Utf16LeBytes(output);
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
      std::fflush(stdout) != 0) {
    return 1;
  }
  return 0;
}
