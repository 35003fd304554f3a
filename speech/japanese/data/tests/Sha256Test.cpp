// SHA-256 against the FIPS 180-2 example digests, whole and in parts, from
// each platform's library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "speech/japanese/data/Sha256.h"

namespace {

struct Example {
  std::string message;
  const char* digest;
};

// The 56-byte third message needs a second 64-byte block: with the 0x80 byte and the 8-byte
// length, padding takes it to 65 bytes.
const Example kExamples[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

TEST(Sha256Test, ExamplesWholeAndByteByByte) {
  for (const Example& example : kExamples) {
    EXPECT_EQ(Sha256Hex(example.message), example.digest) << example.message;
    Sha256 hash;
    // For the empty message this loop runs zero times, so Finish is also checked with no Add
    // before it.
    for (char c : example.message) hash.Add(std::string_view(&c, 1));
    const Sha256::Digest digest = hash.Finish();
    EXPECT_EQ(HexDigest(digest.data(), digest.size()), example.digest);
  }
}

TEST(Sha256Test, MillionLettersAFromAFile) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "talvoro-sha256-test.bin";
  {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    // A failed ASSERT leaves the test here, so fwrite and fclose are not reached with a null
    // stream.
    ASSERT_NE(out, nullptr);
    const std::string a(1'000'000, 'a');
    std::fwrite(a.data(), 1, a.size(), out);
    // Closing flushes the buffered tail; FileSha256Hex opens the path anew and would otherwise
    // miss it.
    std::fclose(out);
  }
  EXPECT_EQ(FileSha256Hex(file),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  std::filesystem::remove(file);
  // A file that is gone gives an empty string, distinct from the e3b0... digest of empty content.
  EXPECT_EQ(FileSha256Hex(file), "");
}

}  // namespace
