// WAV files as libsndfile reads them back: a short one is a RIFF WAV (as
// libsndfile 1.2 downgrades RF64: WAVE_FORMAT_EXTENSIBLE, which players
// read like plain PCM), and one past the 4 GiB that 32-bit RIFF sizes can
// count is RF64 and keeps its true length.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "speech/linux/audio/WavOutput.h"

namespace {

namespace fs = std::filesystem;

class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("talvoro-wav-test-" + std::to_string(::getpid()) + ".wav");
  }
  void TearDown() override { fs::remove(path_); }

  // Writes `samples` of silence in large blocks and closes the file.
  void WriteSilence(std::uint64_t samples) {
    std::string error;
    std::shared_ptr<WavFile> file = WavFile::Create(path_, 22050, error);
    ASSERT_NE(file, nullptr) << error;
    const std::vector<std::int16_t> block(1 << 20, 0);
    for (std::uint64_t left = samples; left > 0;) {
      const std::size_t count = std::min<std::uint64_t>(left, block.size());
      ASSERT_TRUE(file->Write(block.data(), count));
      left -= count;
    }
  }

  struct ReadBack {
    sf_count_t frames = -1;
    int container = 0;
    std::string magic;
  };
  ReadBack Read() const {
    ReadBack result;
    SF_INFO info{};
    SNDFILE* file = sf_open(path_.c_str(), SFM_READ, &info);
    if (file == nullptr) return result;
    result.frames = info.frames;
    result.container = info.format & SF_FORMAT_TYPEMASK;
    sf_close(file);
    std::ifstream in(path_, std::ios::binary);
    result.magic.resize(4);
    in.read(result.magic.data(), 4);
    return result;
  }

  fs::path path_;
};

TEST_F(WavFileTest, AShortFileIsARiffWav) {
  WriteSilence(22050);
  const ReadBack back = Read();
  EXPECT_EQ(back.frames, 22050);
  EXPECT_EQ(back.container, SF_FORMAT_WAVEX);
  EXPECT_EQ(back.magic, "RIFF");
}

// 2^31 + 2^20 samples of 16 bits: just past 4 GiB of sound.
TEST_F(WavFileTest, AFilePastFourGibibytesKeepsItsTrueLength) {
  const std::uint64_t samples = (std::uint64_t{1} << 31) + (1 << 20);
  const fs::space_info space = fs::space(path_.parent_path());
  if (space.available < 2 * samples + (std::uint64_t{1} << 30)) {
    GTEST_SKIP() << "needs 5 GiB free in " << path_.parent_path();
  }
  WriteSilence(samples);
  const ReadBack back = Read();
  EXPECT_EQ(back.frames, static_cast<sf_count_t>(samples));
  EXPECT_EQ(back.container, SF_FORMAT_RF64);
  EXPECT_EQ(back.magic, "RF64");
}

}  // namespace
