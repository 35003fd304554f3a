// The HTS voice over Debian's HTS Engine with the real Mei voice, and the
// check that keeps damaged voice files away from HTS Engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/voices/hts/HtsVoice.h"
#include "speech/japanese/voices/hts/HtsVoiceFile.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::uintmax_t kMeiSize = 862503;
constexpr char kMeiSha256[] =
    "f3be49a6838904a6c218790b64e07c3e83c1886e995dca284b413caab19184de";

fs::path MeiNormal() { return TalvoroDataPath("voices/mei_normal.htsvoice"); }

std::vector<std::string> FixtureLabels() {
  std::ifstream in(TALVORO_HTS_LABEL_FIXTURE);
  std::vector<std::string> labels;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) labels.push_back(line);
  return labels;
}

class ScratchFolder {
 public:
  ScratchFolder()
      : path_(fs::temp_directory_path() /
              ("talvoro-hts-" + std::to_string(std::random_device()()))) {
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

struct DamageCase {
  const char* name;
  std::function<std::optional<std::string>(std::string)>
      damage;           // none: no file
  const char* problem;  // what the check says, from the start
};

TEST(HtsVoiceFile, TellsAWholeVoiceFromAMissingCutOrDamagedOne) {
  ASSERT_EQ(CheckHtsVoiceFile(MeiNormal(), kMeiSize, kMeiSha256), "")
      << MeiNormal() << " (scripts/fetch-voices puts it there)";
  const std::string good = ReadAll(MeiNormal());
  const DamageCase cases[] = {
      {"missing", [](std::string) { return std::nullopt; }, "missing"},
      {"empty", [](std::string) { return std::string(); },
       "truncated: 0 of 862503 bytes"},
      {"cut in the header", [](std::string s) { return s.substr(0, 500); },
       "truncated: 500 of"},
      // HTS Engine itself loads this one as a good voice.
      {"last trees cut off",
       [](std::string s) { return s.substr(0, s.size() - 503); },
       "truncated: 862000 of"},
      {"a byte changed in the data",
       [](std::string s) {
         s.replace(30000, 1, 1, static_cast<char>(s.at(30000) ^ 0x40));
         return s;
       },
       "damaged:"},
      {"a byte too many", [](std::string s) { return s + '\n'; }, "damaged:"},
      {"all garbage",
       [](std::string s) {
         for (std::size_t i = 0; i < s.size(); ++i)
           s[i] = static_cast<char>(i * 7919 % 251);
         return s;
       },
       "damaged:"},
  };
  ScratchFolder folder;
  for (const DamageCase& c : cases) {
    const fs::path file = folder.Path() / "mei_normal.htsvoice";
    fs::remove(file);
    if (auto bytes = c.damage(good)) WriteAll(file, *bytes);
    EXPECT_EQ(CheckHtsVoiceFile(file, kMeiSize, kMeiSha256).rfind(c.problem, 0),
              0u)
        << c.name << ": " << CheckHtsVoiceFile(file, kMeiSize, kMeiSha256);
  }
}

TEST(HtsVoiceLoad, RefusesWhatIsNoVoice) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "not-a-voice.htsvoice";
  WriteAll(file, "[GLOBAL]\nthis is no voice\n");
  std::string error;
  EXPECT_FALSE(HtsVoice::Load(file, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(HtsVoice::Load(folder.Path() / "absent.htsvoice", error));
}

class MeiVoice : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    voice_ = HtsVoice::Load(MeiNormal(), error);
    ASSERT_TRUE(voice_) << error;
    labels_ = FixtureLabels();
    ASSERT_EQ(labels_.size(), 19u);
  }

  // Synthesises the fixture at `rate`; the samples.
  std::vector<std::int16_t> Samples(int rate, HtsVoice::Place place = {}) {
    std::vector<std::int16_t> samples;
    EXPECT_TRUE(voice_->Synthesize(
        labels_, rate, place, [&](const std::int16_t* data, std::size_t count) {
          samples.insert(samples.end(), data, data + count);
          return true;
        }));
    return samples;
  }

  double Seconds(std::size_t samples) const {
    return static_cast<double>(samples) / voice_->SampleRate();
  }

  // From the first to the last sample louder than a faint noise, in
  // seconds: the speech without the silences around it.
  double SpokenSeconds(const std::vector<std::int16_t>& samples) const {
    auto loud = [](std::int16_t s) { return std::abs(int{s}) > 300; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    if (first == samples.end()) return 0;
    return Seconds(static_cast<std::size_t>(last.base() - first));
  }

  std::unique_ptr<HtsVoice> voice_;
  std::vector<std::string> labels_;
};

TEST_F(MeiVoice, SpeaksTheLabelsWithTheirOpeningSilenceShortened) {
  EXPECT_EQ(voice_->SampleRate(), 48000);
  const std::vector<std::int16_t> samples = Samples(0);
  // Debian's open_jtalk makes 1.73 s of these labels with this voice, 215 ms
  // of it the opening silence, of which 25 ms are kept.
  EXPECT_NEAR(Seconds(samples.size()), 1.73 - 0.19, 0.005);
  const auto first = std::find_if(samples.begin(), samples.end(),
                                  [](std::int16_t s) { return s > 3000; });
  ASSERT_NE(first, samples.end());
  EXPECT_GT(Seconds(static_cast<std::size_t>(first - samples.begin())), 0.025);
  EXPECT_LT(Seconds(static_cast<std::size_t>(first - samples.begin())), 0.15);
}

// The opening silence (25 ms) and the closing pause stay between clauses;
// where the text starts the opening is cut to 5 ms, where it ends the pause
// and the fade before it to 5 ms past the last sample louder than -54 dB.
TEST_F(MeiVoice, SilencesAreCutShortOnlyAtTheEdgesOfTheText) {
  auto firstLoud = [&](const std::vector<std::int16_t>& samples) {
    const auto first = std::find_if(samples.begin(), samples.end(),
                                    [](std::int16_t s) { return s > 3000; });
    return Seconds(static_cast<std::size_t>(first - samples.begin()));
  };
  auto quietEnd = [&](const std::vector<std::int16_t>& samples) {
    const auto last = std::find_if(samples.rbegin(), samples.rend(),
                                   [](std::int16_t s) { return s > 3000; });
    return Seconds(static_cast<std::size_t>(last - samples.rbegin()));
  };
  const std::vector<std::int16_t> inside = Samples(0);
  const std::vector<std::int16_t> ending = Samples(0, {.endsText = true});
  EXPECT_GT(quietEnd(inside), 0.15);
  EXPECT_LT(quietEnd(ending), 0.2);  // the fading "su"
  const auto audible =
      std::find_if(ending.rbegin(), ending.rend(),
                   [](std::int16_t s) { return std::abs(int{s}) > 64; });
  EXPECT_EQ(audible - ending.rbegin(), 240);  // 5 ms
  EXPECT_GT(quietEnd(inside) - quietEnd(ending), 0.1)
      << quietEnd(inside) << " " << quietEnd(ending);
  // The speech before the pause stays as long.
  EXPECT_NEAR(SpokenSeconds(ending), SpokenSeconds(inside), 0.01);
  const std::vector<std::int16_t> opening = Samples(0, {.opensText = true});
  EXPECT_NEAR(firstLoud(inside) - firstLoud(opening), 0.020, 0.001);
  EXPECT_EQ(inside.size() - opening.size(), 960u);  // 20 ms at 48 kHz
  for (int rate : {-10, 10}) {
    EXPECT_LT(Samples(rate, {.endsText = true}).size(), Samples(rate).size())
        << rate;
  }
}

TEST_F(MeiVoice, AudioArrivesWhileTheRestIsStillBeingMade) {
  std::optional<Clock::time_point> first;
  std::size_t pieces = 0;
  const auto start = Clock::now();
  ASSERT_TRUE(
      voice_->Synthesize(labels_, 0, {}, [&](const std::int16_t*, std::size_t) {
        if (!first) first = Clock::now();
        ++pieces;
        return true;
      }));
  const auto end = Clock::now();
  ASSERT_TRUE(first);
  EXPECT_GT(pieces, 100u);  // 10 ms pieces, not the clause at once
  // Half-way at most: the state and parameter generation for the whole
  // clause and the opening silence come first.
  EXPECT_LT(*first - start, (end - start) / 2);
}

TEST_F(MeiVoice, ASinkThatSaysStopEndsTheSynthesisAtOnce) {
  std::size_t samples = 0;
  EXPECT_FALSE(voice_->Synthesize(labels_, 0, {},
                                  [&](const std::int16_t*, std::size_t count) {
                                    samples += count;
                                    return false;
                                  }));
  EXPECT_EQ(samples, 480u);
  // The voice is fine afterwards.
  EXPECT_NEAR(Seconds(Samples(0).size()), 1.54, 0.005);
}

TEST_F(MeiVoice, RateScalesTheSpeechThreefoldEachWay) {
  const double normal = SpokenSeconds(Samples(0));
  const double fast = SpokenSeconds(Samples(10));
  const double slow = SpokenSeconds(Samples(-10));
  EXPECT_NEAR(normal / fast, 3.0, 0.3) << normal << " " << fast;
  EXPECT_NEAR(slow / normal, 3.0, 0.3) << slow;
  EXPECT_NEAR(SpokenSeconds(Samples(25)), fast, 0.01);  // beyond 10 is 10
}

}  // namespace
