/*
 * Checks the path from a setting's text to what the engine is given: parsing SET values, mapping
 * levels to engine units, reading the configuration and choosing a voice. Settings are changed in
 * place and keep their values between calls, so the later expectations of the first test rely on
 * the earlier ones. The voice choice combines the client's settings, the configuration and the
 * list of installed voices.
 */
#include "speechd/ModuleSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleSettingsTest, SetLinesChangeTheSettings) {
  SpeechSettings settings;
  EXPECT_TRUE(ApplySetting(settings, "rate", "20"));
  // Out of range is not an error: -300 is accepted and held at -100.
  EXPECT_TRUE(ApplySetting(settings, "pitch", "-300"));
  EXPECT_TRUE(ApplySetting(settings, "punctuation_mode", "most"));
  EXPECT_TRUE(ApplySetting(settings, "spelling_mode", "on"));
  EXPECT_TRUE(ApplySetting(settings, "cap_let_recogn", "spell"));
  // The voice type is stored in lower case, the form in which the configuration's keys are looked
  // up.
  EXPECT_TRUE(ApplySetting(settings, "voice", "FEMALE2"));
  EXPECT_TRUE(ApplySetting(settings, "synthesis_voice", "mei_happy"));
  // Accepted with no effect checked here.
  EXPECT_TRUE(ApplySetting(settings, "pitch_range", "50"));
  EXPECT_TRUE(ApplySetting(settings, "language", "ja"));
  EXPECT_EQ(settings.rate, 20);
  EXPECT_EQ(settings.pitch, -100);
  EXPECT_EQ(settings.punctuation, PunctuationMode::kMost);
  EXPECT_TRUE(settings.spelling);
  EXPECT_EQ(settings.capitals, CapitalLetters::kSpell);
  EXPECT_EQ(settings.voiceType, "female2");
  EXPECT_EQ(settings.synthesisVoice, "mei_happy");

  // NULL is "not set"; a bad value leaves the setting as it was.
  EXPECT_TRUE(ApplySetting(settings, "synthesis_voice", "NULL"));
  EXPECT_EQ(settings.synthesisVoice, "");
  EXPECT_FALSE(ApplySetting(settings, "rate", "fast"));
  // The whole value must be a number; leading digits alone are not enough.
  EXPECT_FALSE(ApplySetting(settings, "rate", "10x"));
  EXPECT_EQ(settings.rate, 20);
  EXPECT_FALSE(ApplySetting(settings, "punctuation_mode", "loud"));
  EXPECT_EQ(settings.punctuation, PunctuationMode::kMost);
  EXPECT_FALSE(ApplySetting(settings, "spelling_mode", "maybe"));
  EXPECT_TRUE(settings.spelling);
}

TEST(ModuleSettingsTest, LevelsMapOntoTheEngine) {
  const struct {
    int level;
    std::int32_t rate;
    double halfTones;
    std::uint16_t volume;
  } cases[] = {
      {-100, -10, -12, 0}, {-55, -6, -6.6, 22}, {0, 0, 0, 50},
      {4, 0, 0.48, 52},    {100, 10, 12, 100},  {500, 10, 12, 100},
  };
  // Levels are limited to -100..100 first, so 500 acts as 100. Rate is a tenth of the level, with
  // -5.5 going to -6; pitch is 0.12 half tones a level, so -55 gives -6.6; volume is (level + 100)
  // / 2 without its fraction, so -55 gives 22.
  for (const auto& c : cases) {
    EXPECT_EQ(EngineRate(c.level), c.rate) << c.level;
    EXPECT_DOUBLE_EQ(PitchHalfTones(c.level), c.halfTones) << c.level;
    EXPECT_EQ(EngineVolume(c.level), c.volume) << c.level;
  }
}

TEST(ModuleSettingsTest, TheConfigurationGivesVoiceTypesTheirVoices) {
  const ModuleConfig config = ParseModuleConfig(
      "# comment\n"
      "AddVoice \"ja\" \"FEMALE2\" \"mei_happy\"  # trailing\n"
      "  addvoice ja MALE1 m001\r\n"
      "AddVoice \"ja\" \"broken\"\n"
      "DefaultVoice \"mei_normal\"\n"
      "Debug 1\n");
  // Two of the three AddVoice lines count: the one with just two values is skipped. Keywords match
  // in any case, quotes are optional, and an unknown keyword such as Debug is passed over.
  EXPECT_EQ(config.voiceTypes.size(), 2u);
  EXPECT_EQ(config.voiceTypes.at("female2"), "mei_happy");
  EXPECT_EQ(config.voiceTypes.at("male1"), "m001");
  EXPECT_EQ(config.defaultVoice, "mei_normal");

  const std::vector<std::string> voices = {"mei_normal", "mei_happy", "m001"};
  const struct {
    const char* synthesisVoice;
    const char* voiceType;
    const char* chosen;
  } cases[] = {
      {"M001", "female2", "m001"},       // the named voice first
      {"", "female2", "mei_happy"},      // then the voice type's
      {"bleaaaarg", "male1", "m001"},    // an unknown name counts as none
      {"", "child_male", "mei_normal"},  // an unmapped type: the default
      {"", "", "mei_normal"},
  };
  for (const auto& c : cases) {
    SpeechSettings settings;
    settings.synthesisVoice = c.synthesisVoice;
    settings.voiceType = c.voiceType;
    // Names are matched without regard to case, but the result has the list's spelling: "M001"
    // gives "m001".
    EXPECT_EQ(ChooseVoice(settings, config, voices), c.chosen)
        << c.synthesisVoice << " " << c.voiceType;
  }
  // With nothing asked for and nothing configured, the result is the first voice of the list.
  EXPECT_EQ(ChooseVoice(SpeechSettings{}, ModuleConfig{}, voices),
            "mei_normal");
}

}  // namespace
