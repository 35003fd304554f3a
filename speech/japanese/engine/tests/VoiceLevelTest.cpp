// How loud the HTS voices speak: never at full scale, whatever the volume,
// and the voices alike in loudness (measured by libebur128, EBU R 128).
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "speech/japanese/engine/tests/EngineTestSupport.h"

namespace {

using std::chrono::milliseconds;

// Exclamations and long vowels: the sentences Mei spoke loudest.
constexpr char16_t kLoudParagraph[] =
    u"本日は晴天なり！ただいまマイクのテスト中です。大きな声で、はっきりと"
    u"読み上げます！やった、合格だ！皆さん、おはようございます。東京駅から"
    u"新幹線に乗って、大阪まで行きました。これは本当に素晴らしい！";

WavContents Speak(const std::string& voiceId, int volume) {
  ScratchDirectory directory;
  JapaneseEngineOptions options = WavOptions(directory.Path() / "speech.wav");
  options.preferredVoice = voiceId;
  {
    auto engine = MakeEngineWith(options);
    auto voice = MakeVoice(*engine);
    voice->SetVolume(static_cast<std::uint16_t>(volume));
    EXPECT_GE(voice->Speak(kLoudParagraph), 0);
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(30000)));
  }
  return ReadWav(directory.Path() / "speech.wav");
}

std::size_t FullScaleSamples(const WavContents& wav) {
  return static_cast<std::size_t>(
      std::count_if(wav.samples.begin(), wav.samples.end(),
                    [](std::int16_t s) { return s >= 32767 || s <= -32767; }));
}

// The longest run of one and the same loud sample: a clipped top, even
// when scaled down afterwards (they were up to 19 samples long). A crest of
// speech holds one value for three samples at most.
std::size_t LongestFlatTop(const WavContents& wav) {
  std::size_t longest = 1, run = 1;
  for (std::size_t i = 1; i < wav.samples.size(); ++i) {
    const bool flat = wav.samples[i] == wav.samples[i - 1] &&
                      std::abs(int{wav.samples[i]}) > 8000;
    run = flat ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}

double IntegratedLoudness(const WavContents& wav) {
  ebur128_state* state = ebur128_init(
      1, static_cast<unsigned long>(wav.sampleRate), EBUR128_MODE_I);
  ebur128_add_frames_short(state, wav.samples.data(), wav.samples.size());
  double loudness = 0;
  ebur128_loudness_global(state, &loudness);
  ebur128_destroy(&state);
  return loudness;
}

class VoiceLevel : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(HtsVoices, VoiceLevel,
                         testing::Values("mei_normal", "mei_bashful", "m001"));

TEST_P(VoiceLevel, LoudParagraphNeverReachesFullScaleNorFlatTops) {
  for (const int volume : {100, 50}) {
    SCOPED_TRACE(volume);
    const WavContents wav = Speak(GetParam(), volume);
    ASSERT_GT(wav.Seconds(), 5.0);
    EXPECT_EQ(FullScaleSamples(wav), 0u);
    EXPECT_LE(LongestFlatTop(wav), 3u);
    // Still speech at a useful level: peaks within 12 dB of full scale.
    EXPECT_GT(wav.Peak(), volume == 100 ? 8200 : 4100);
  }
}

TEST(VoiceLoudness, MeiAndM001SpeakWithinOneLoudnessUnit) {
  const double mei = IntegratedLoudness(Speak("mei_normal", 100));
  const double m001 = IntegratedLoudness(Speak("m001", 100));
  EXPECT_NEAR(mei, m001, 1.0);
  // About the broadcast level of EBU R 128, neither whisper nor shout.
  EXPECT_NEAR(mei, -23.0, 2.0);
}

}  // namespace
