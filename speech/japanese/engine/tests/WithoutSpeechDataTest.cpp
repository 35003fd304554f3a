// The engine on a machine without the MeCab dictionary or without any voice
// (neither espeak-ng's data nor an HTS voice). Run by without_speech_data.sh,
// which hides one of them in a private mount namespace; skipped when run on its
// own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"

namespace {

using std::chrono::milliseconds;

JapaneseEngineOptions LinuxOptions() {
  JapaneseEngineOptions options;
  options.platform = LinuxEnginePlatform();
  return options;
}

class WithoutSpeechData : public testing::Test {
 protected:
  void SetUp() override {
    hidden_ = std::getenv("TALVORO_HIDDEN_SPEECH_DATA");
    if (hidden_ == nullptr) GTEST_SKIP() << "run by without_speech_data.sh";
  }
  const char* hidden_ = nullptr;
};

TEST_F(WithoutSpeechData, VoiceAndCategoryCannotBeMadeAndSayWhy) {
  std::string error;
  EXPECT_FALSE(CheckJapaneseSpeech(LinuxEnginePlatform(), error));
  EXPECT_NE(error.find(hidden_), std::string::npos) << error;

  auto engine = CreateJapaneseSpeechEngine(LinuxOptions(), error);
  ASSERT_TRUE(engine) << error;  // made, so that it can be installed
  std::unique_ptr<EngineVoice> voice;
  EXPECT_LT(engine->CreateVoice(voice), 0);
  EXPECT_FALSE(voice);
  EXPECT_FALSE(engine->CreateTokenCategory());
}

TEST_F(WithoutSpeechData, QueuedTextsDrainSilently) {
  std::string error;
  auto engine = CreateJapaneseSpeechEngine(LinuxOptions(), error);
  ASSERT_TRUE(engine) << error;
  InstallSpeechEngine(engine.get());
  EXPECT_EQ(QueueTextForReading(u"今日は良い天気です。"), 0u);
  EXPECT_EQ(QueueTextForReading(u"明日も晴れます。"), 0u);
  EXPECT_TRUE(WaitForSpeechIdle(milliseconds(5000)));
  InstallSpeechEngine(nullptr);
}

}  // namespace
