// The Linux engine with a WAV file as its output: real MeCab, the real HTS
// voices and espeak-ng, no audio server.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/japanese/engine/JapaneseVoice.h"
#include "speech/japanese/engine/JapaneseVoiceToken.h"
#include "speech/japanese/engine/tests/EngineTestSupport.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/ReadingClauses.h"
#include "speech/japanese/voices/hts/HtsVoice.h"

namespace {

using std::chrono::milliseconds;

constexpr char16_t kSentence[] = u"今日は良い天気です。";

std::unique_ptr<SpeechEngine> MakeEngine(const std::filesystem::path& wav,
                                         std::string preferred = "") {
  JapaneseEngineOptions options = WavOptions(wav);
  options.preferredVoice = std::move(preferred);
  return MakeEngineWith(options);
}

// Speaks `texts` with one voice set up by `setUp` and returns the file;
// `preferred` names the voice the engine starts with (default: Mei Normal).
WavContents SpeakToWav(const std::vector<std::u16string>& texts,
                       const std::function<void(EngineVoice&)>& setUp = {},
                       const std::string& preferred = "") {
  ScratchDirectory directory;
  const auto path = directory.Path() / "speech.wav";
  {
    auto engine = MakeEngine(path, preferred);
    auto voice = MakeVoice(*engine);
    if (setUp) setUp(*voice);
    for (const std::u16string& text : texts)
      EXPECT_GE(voice->Speak(text.c_str()), 0);
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(30000)));
  }  // the file is complete once engine and voice are gone
  return ReadWav(path);
}

const CatalogVoice& VoiceOf(EngineToken& token) {
  return dynamic_cast<JapaneseVoiceToken&>(token).Voice();
}

std::u16string Attribute(const CatalogVoice& voice, std::u16string_view name) {
  for (const TokenAttribute& a : voice.attributes)
    if (a.name == name) return a.value;
  return u"";
}

// --- Voice tokens ----------------------------------------------------------

class VoiceTokens : public testing::Test {
 protected:
  void SetUp() override {
    engine_ = MakeEngine(directory_.Path() / "unused.wav");
    category_ = engine_->CreateTokenCategory();
    ASSERT_TRUE(category_);
    category_->SetId(kJapaneseVoiceCategoryId, false);
  }
  std::vector<CatalogVoice> List(const char16_t* required,
                                 const char16_t* optional) {
    std::vector<CatalogVoice> voices;
    auto tokens = category_->EnumTokens(required, optional);
    if (!tokens) return voices;
    for (std::uint32_t i = 0;; ++i) {
      auto token = tokens->Item(i);
      if (!token) break;
      voices.push_back(VoiceOf(*token));
    }
    return voices;
  }
  ScratchDirectory directory_;
  std::unique_ptr<SpeechEngine> engine_;
  std::unique_ptr<EngineTokenCategory> category_;
};

std::vector<std::string> Ids(const std::vector<CatalogVoice>& voices) {
  std::vector<std::string> ids;
  for (const CatalogVoice& voice : voices) ids.push_back(voice.id);
  return ids;
}

TEST_F(VoiceTokens, HtsVoicesFirstAndFemaleVoicesBeforeMaleOnes) {
  const auto voices = List(u"Language=411", u"Gender=Female;");
  EXPECT_EQ(Ids(voices), (std::vector<std::string>{
                             "mei_normal", "mei_happy", "mei_sad", "mei_angry",
                             "mei_bashful", "ja+f2", "ja+f1", "ja+f3", "ja+f4",
                             "ja+f5", "m001", "ja"}));
  for (const CatalogVoice& voice : voices) {
    EXPECT_EQ(Attribute(voice, u"Language"), u"411");
    EXPECT_EQ(Attribute(voice, u"Age"), u"Adult");
    EXPECT_FALSE(Attribute(voice, u"Name").empty());
    EXPECT_FALSE(Attribute(voice, u"Vendor").empty());
  }
  EXPECT_EQ(Attribute(voices.front(), u"Name"), u"Mei Normal");
  EXPECT_EQ(Attribute(voices.front(), u"Vendor"),
            u"Nagoya Institute of Technology");
  EXPECT_EQ(Attribute(voices[10], u"Gender"), u"Male");

  // The catalogue itself keeps the HTS voices together.
  std::vector<std::string> listed;
  for (const JapaneseVoiceDescription& voice :
       ListJapaneseVoices(LinuxEnginePlatform()))
    listed.push_back(voice.id);
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "mei_normal", "mei_happy", "mei_sad", "mei_angry",
                        "mei_bashful", "m001", "ja+f2", "ja+f1", "ja+f3",
                        "ja+f4", "ja+f5", "ja"}));
}

TEST_F(VoiceTokens, OtherLanguagesAndCategoriesHaveNoVoice) {
  EXPECT_TRUE(List(u"Language=409", u"").empty());
  auto other = engine_->CreateTokenCategory();
  other->SetId(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices",
               false);
  EXPECT_FALSE(other->EnumTokens(u"Language=411", u""));
  auto unset = engine_->CreateTokenCategory();
  EXPECT_FALSE(unset->EnumTokens(u"Language=411", u""));
}

TEST_F(VoiceTokens, ItemPastTheEndIsNull) {
  auto tokens = category_->EnumTokens(u"Language=411", u"Gender=Female;");
  ASSERT_TRUE(tokens);
  EXPECT_TRUE(tokens->Item(0));
  EXPECT_FALSE(tokens->Item(1000));
}

TEST_F(VoiceTokens, PreferredVoiceGoesFirstAndUnknownOneIsRefused) {
  for (const char* name : {"Japanese Male", "nitech m001", "mei_sad"}) {
    auto engine = MakeEngine(directory_.Path() / "p.wav", name);
    auto category = engine->CreateTokenCategory();
    category->SetId(kJapaneseVoiceCategoryId, false);
    auto tokens = category->EnumTokens(u"Language=411", u"Gender=Female;");
    ASSERT_TRUE(tokens);
    EXPECT_EQ(FindCatalogVoice({VoiceOf(*tokens->Item(0))}, name), 0) << name;
  }

  JapaneseEngineOptions options = LinuxOptions();
  options.preferredVoice = "no such voice";
  std::string error;
  EXPECT_FALSE(CreateJapaneseSpeechEngine(options, error));
  EXPECT_NE(error.find("no such voice"), std::string::npos);
}

// --- Speaking into a file --------------------------------------------------

// A voice folder with some of the voices spoiled. A missing file is told
// when the folder is first looked at; the others are checked when first
// used: a spoiled one is told once and the next voice speaks in its place,
// and a voice that never speaks is never loaded (nor told about).
TEST(VoiceFolder, SpoiledVoicesAreToldOnFirstUseAndTheNextVoiceSpeaks) {
  ScratchDirectory folder, output;
  const std::filesystem::path real = TalvoroDataPath("voices");
  for (const char* name :
       {"mei_normal.htsvoice", "mei_happy.htsvoice", "mei_angry.htsvoice",
        "mei_bashful.htsvoice", "nitech_jp_atr503_m001.htsvoice"})
    std::filesystem::copy_file(real / name, folder.Path() / name);
  // mei_sad is missing, mei_normal garbage, mei_happy cut short, and m001,
  // which nothing here speaks with, garbage too.
  std::ofstream(folder.Path() / "mei_normal.htsvoice", std::ios::trunc)
      << std::string(862503, 'x');
  std::filesystem::resize_file(folder.Path() / "mei_happy.htsvoice", 400000);
  std::ofstream(folder.Path() / "nitech_jp_atr503_m001.htsvoice",
                std::ios::trunc)
      << std::string(1169264, 'x');

  std::vector<std::string> messages;
  JapaneseEngineOptions options;
  options.voiceFolder = folder.Path().string();
  options.onVoiceProblem = [&](const std::string& message) {
    messages.push_back(message);
  };
  for (int twice = 0; twice < 2; ++twice) {
    const std::filesystem::path wav =
        output.Path() / (std::to_string(twice) + ".wav");
    options.platform = WavOptions(wav).platform;
    {
      auto engine = MakeEngineWith(options);
      auto voice = MakeVoice(*engine);
      voice->Speak(kSentence);
      EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
      auto category = engine->CreateTokenCategory();
      category->SetId(kJapaneseVoiceCategoryId, false);
      auto tokens = category->EnumTokens(u"Language=411", u"Gender=Female");
      std::vector<std::string> ids;
      for (std::uint32_t i = 0; i < 3; ++i)
        ids.push_back(VoiceOf(*tokens->Item(i)).id);
      EXPECT_EQ(
          ids, (std::vector<std::string>{"mei_angry", "mei_bashful", "ja+f2"}));
    }
    // What spoke is Mei Angry, as from the real folder.
    EXPECT_EQ(ReadWav(wav).samples,
              SpeakToWav({kSentence}, {}, "mei_angry").samples);
  }
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find("mei_sad.htsvoice: missing"), std::string::npos)
      << messages[0];
  EXPECT_NE(messages[1].find("mei_normal.htsvoice: damaged"), std::string::npos)
      << messages[1];
  EXPECT_NE(messages[2].find("mei_happy.htsvoice: truncated: 400000 of "
                             "862503 bytes"),
            std::string::npos)
      << messages[2];
}

TEST(VoiceFolder, WithoutHtsVoicesEspeakSpeaks) {
  ScratchDirectory folder, output;
  std::vector<std::string> messages;
  JapaneseEngineOptions options = WavOptions(output.Path() / "espeak.wav");
  options.voiceFolder = folder.Path().string();
  options.onVoiceProblem = [&](const std::string& message) {
    messages.push_back(message);
  };
  {
    auto engine = MakeEngineWith(options);
    auto voice = MakeVoice(*engine);
    voice->Speak(kSentence);
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("no HTS voice in " + folder.Path().string()),
            std::string::npos)
      << messages[0];
  const WavContents wav = ReadWav(output.Path() / "espeak.wav");
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_GT(wav.Peak(), 3000);
}

// A dictionary that cannot load is told once, through onDataProblem, however
// often the engine is asked for a voice; once it is back the engine speaks,
// without a restart.
TEST(DamagedData, ADictionaryThatCannotLoadIsToldOnceAndTheEngineRecovers) {
  namespace fs = std::filesystem;
  const fs::path real = TalvoroDataDirectory();
  ScratchDirectory copy;
  fs::create_directory(copy.Path() / "naist-jdic");
  for (const fs::path& dir : {real, real / "naist-jdic"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename() == "naist-jdic") continue;
      fs::create_symlink(fs::canonical(entry.path()),
                         copy.Path() / entry.path().lexically_relative(real));
    }
  }
  // char.bin's start kept, garbage behind it: MeCab crashed on it.
  const fs::path charBin = copy.Path() / "naist-jdic" / "char.bin";
  const std::uintmax_t size = fs::file_size(charBin);
  std::string bytes(size, '\x5a');
  std::ifstream(fs::canonical(charBin), std::ios::binary)
      .read(bytes.data(), 2000);
  fs::remove(charBin);
  std::ofstream(charBin, std::ios::binary) << bytes;

  std::vector<std::string> messages;
  JapaneseEngineOptions options = LinuxOptions();
  options.voiceFolder = (real / "voices").string();
  options.onDataProblem = [&](const std::string& message) {
    messages.push_back(message);
  };
  ::setenv("TALVORO_DATA_DIR", copy.Path().c_str(), 1);
  std::string error;
  auto engine = CreateJapaneseSpeechEngine(options, error);
  ASSERT_TRUE(engine) << error;
  std::unique_ptr<EngineVoice> voice;
  EXPECT_EQ(engine->CreateVoice(voice), ENGINE_E_NOT_REGISTERED);
  EXPECT_EQ(engine->CreateVoice(voice), ENGINE_E_NOT_REGISTERED);
  EXPECT_EQ(engine->CreateTokenCategory(), nullptr);
  ::setenv("TALVORO_DATA_DIR", real.c_str(), 1);
  EXPECT_EQ(engine->CreateVoice(voice), ENGINE_OK);
  SetDataProblemHandler(nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(charBin.string() + ": damaged"), std::string::npos)
      << messages[0];
}

// --- Speaking into a file --------------------------------------------------

// Each kind of voice, at its own sample rate.
struct VoiceKind {
  const char* id;
  int sampleRate;
};

class WavSpeechByVoice : public testing::TestWithParam<VoiceKind> {
 protected:
  WavContents Speak(const std::u16string& text,
                    const std::function<void(EngineVoice&)>& setUp = {}) {
    return SpeakToWav({text}, setUp, GetParam().id);
  }
};

INSTANTIATE_TEST_SUITE_P(Voices, WavSpeechByVoice,
                         testing::Values(VoiceKind{"mei_normal", 48000},
                                         VoiceKind{"m001", 48000},
                                         VoiceKind{"ja+f2", 22050}),
                         [](const auto& voice) {
                           std::string name = voice.param.id;
                           std::replace(name.begin(), name.end(), '+', '_');
                           return name;
                         });

TEST_P(WavSpeechByVoice, SentenceBecomesSpeechOfPlausibleLength) {
  const WavContents wav = Speak(kSentence);
  EXPECT_EQ(wav.sampleRate, GetParam().sampleRate);
  // Ten characters, "kyō wa yoi tenki desu": one to three seconds.
  EXPECT_GT(wav.Seconds(), 1.0);
  EXPECT_LT(wav.Seconds(), 3.0);
  EXPECT_GT(wav.Peak(), 3000);
}

TEST_P(WavSpeechByVoice, RateScalesTheLengthAndIsClamped) {
  const std::u16string text =
      u"私は東京に住んでいます。毎朝電車で会社に行きます。";
  auto at = [&](int rate) {
    return Speak(text, [rate](EngineVoice& v) { v.SetRate(rate); }).Seconds();
  };
  const double slow = at(-10), normal = at(0), fast = at(10);
  // +10 is about three times as fast, -10 about a third.
  EXPECT_GT(normal / fast, 2.3);
  EXPECT_LT(normal / fast, 4.0);
  EXPECT_GT(slow / normal, 2.3);
  EXPECT_LT(slow / normal, 4.0);
  EXPECT_NEAR(at(50), fast, fast * 0.05);
  EXPECT_NEAR(at(-50), slow, slow * 0.05);
}

TEST_P(WavSpeechByVoice, VolumeScalesTheSamples) {
  const int full = Speak(kSentence).Peak();
  const int half =
      Speak(kSentence, [](EngineVoice& v) { v.SetVolume(50); }).Peak();
  const int none =
      Speak(kSentence, [](EngineVoice& v) { v.SetVolume(0); }).Peak();
  EXPECT_NEAR(half, full / 2, full / 20);
  EXPECT_EQ(none, 0);
}

TEST(WavSpeech, ChosenVoiceIsUsed) {
  // The male voice speaks lower: its waveform crosses zero less often.
  auto crossings = [](const WavContents& wav) {
    int count = 0;
    for (std::size_t i = 1; i < wav.samples.size(); ++i)
      count += (wav.samples[i - 1] < 0) != (wav.samples[i] < 0);
    return count / wav.Seconds();
  };
  auto withVoice = [&](const char16_t* gender) {
    return SpeakToWav({kSentence}, [gender](EngineVoice& voice) {
      ScratchDirectory d;
      auto engine = MakeEngine(d.Path() / "t.wav");
      auto category = engine->CreateTokenCategory();
      category->SetId(kJapaneseVoiceCategoryId, false);
      auto tokens = category->EnumTokens(gender, u"");
      auto token = tokens->Item(0);
      voice.SetVoice(*token);
    });
  };
  EXPECT_GT(crossings(withVoice(u"Gender=Female")),
            crossings(withVoice(u"Gender=Male")) * 1.2);
}

TEST(WavSpeech, AVoiceOfAnotherRateIsConvertedToTheFilesRate) {
  // The file is opened at Mei's 48 kHz; espeak-ng speaks at 22,050 Hz.
  const WavContents native = SpeakToWav({kSentence}, {}, "ja+f2");
  const WavContents converted = SpeakToWav({kSentence}, [](EngineVoice& voice) {
    ScratchDirectory d;
    auto engine = MakeEngine(d.Path() / "t.wav");
    auto category = engine->CreateTokenCategory();
    category->SetId(kJapaneseVoiceCategoryId, false);
    auto tokens = category->EnumTokens(u"Language=411;Vendor=eSpeak NG",
                                       u"Gender=Female");
    voice.SetVoice(*tokens->Item(0));
  });
  EXPECT_EQ(converted.sampleRate, 48000);
  EXPECT_NEAR(converted.Seconds(), native.Seconds(), native.Seconds() * 0.05);
  EXPECT_NEAR(converted.Peak(), native.Peak(), native.Peak() * 0.2);
}

// A platform without a converter (Windows, whose HTS voices share one
// rate) leaves out what a voice of another rate says, and tells why once,
// rather than play it at the wrong speed.
TEST(WavSpeech, WithoutAConverterAVoiceOfAnotherRateIsLeftOutAndTold) {
  ScratchDirectory directory;
  std::vector<std::string> messages;
  JapaneseEngineOptions options = WavOptions(directory.Path() / "speech.wav");
  options.platform.convertRate = nullptr;
  options.onOutputError = [&](const std::string& message) {
    messages.push_back(message);
  };
  {
    auto engine = MakeEngineWith(options);
    auto voice = MakeVoice(*engine);
    auto category = engine->CreateTokenCategory();
    category->SetId(kJapaneseVoiceCategoryId, false);
    auto tokens = category->EnumTokens(u"Language=411;Vendor=eSpeak NG", u"");
    voice->SetVoice(*tokens->Item(0));
    voice->Speak(u"今日は良い天気です。明日も晴れます。");
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  }
  EXPECT_EQ(ReadWav(directory.Path() / "speech.wav").Peak(), 0);  // silence
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("22050 Hz"), std::string::npos) << messages[0];
}

// Clauses made side by side on four threads give the file one thread
// makes, byte for byte: a long first sentence cut in two, sentences,
// clause marks, paragraphs, at two rates, and two texts in a row.
TEST(WavSpeech, ClausesMadeSideBySideGiveTheSameFile) {
  std::u16string text =
      u"昔々ある所に大きな桃の木のある小さな村があってそこには誰もが知って"
      u"いる話がありました。";
  for (int i = 0; i < 6; ++i)
    text +=
        u"吾輩は猫である。名前はまだ無い、どこで生れたかとんと見当がつかぬ。"
        u"\n\n";
  for (int rate : {0, 7}) {
    SCOPED_TRACE(rate);
    ScratchDirectory directory;
    std::vector<std::string> bytes;
    for (int threads : {1, 4}) {
      const auto path = directory.Path() / (std::to_string(threads) + ".wav");
      JapaneseEngineOptions options = WavOptions(path, threads);
      {
        auto engine = MakeEngineWith(options);
        auto voice = MakeVoice(*engine);
        voice->SetRate(rate);
        voice->Speak(text.c_str());
        voice->Speak(kSentence);
        EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(60000)));
      }
      std::ifstream in(path, std::ios::binary);
      bytes.emplace_back(std::istreambuf_iterator<char>(in),
                         std::istreambuf_iterator<char>());
    }
    EXPECT_GT(bytes[0].size(), 48000u * 2 * 10);  // over 10 s of speech
    EXPECT_TRUE(bytes[0] == bytes[1])
        << bytes[0].size() << " " << bytes[1].size();
  }
}

// The silences of at least `minimum` seconds between sounds, in order, and
// those before the first sound and after the last.
struct Pauses {
  std::vector<double> between;
  double before = 0, after = 0;
};

Pauses PausesOf(const WavContents& wav, double minimum = 0.15) {
  constexpr int kQuiet = 100;
  Pauses pauses;
  const auto seconds = [&](std::size_t samples) {
    return static_cast<double>(samples) / wav.sampleRate;
  };
  std::size_t run = 0;
  bool sounded = false;
  for (std::int16_t sample : wav.samples) {
    if (std::abs(int{sample}) <= kQuiet) {
      ++run;
      continue;
    }
    if (!sounded) pauses.before = seconds(run);
    if (sounded && seconds(run) >= minimum)
      pauses.between.push_back(seconds(run));
    sounded = true;
    run = 0;
  }
  pauses.after = seconds(run);
  return pauses;
}

// A sentence end pauses no less than a comma inside a sentence, a
// paragraph (a blank line, or a line break after a sentence) clearly more,
// at the normal rate and the fastest; the text starts and ends without a
// pause.
TEST(WavSpeech, SentencesAndParagraphsPauseLongerThanCommas) {
  const std::u16string text =
      u"今日は良い天気です、散歩に行きましょう。公園は近いです。\n\n"
      u"明日は雨です。\n傘を持って行きます。";
  for (const char* voice : {"mei_normal", "m001"}) {
    for (int rate : {0, 10}) {
      SCOPED_TRACE(std::string(voice) + " at " + std::to_string(rate));
      const Pauses pauses = PausesOf(SpeakToWav(
          {text}, [rate](EngineVoice& v) { v.SetRate(rate); }, voice));
      ASSERT_EQ(pauses.between.size(), 4u)
          << testing::PrintToString(pauses.between);
      const double comma = pauses.between[0], sentence = pauses.between[1];
      EXPECT_GE(sentence, comma);
      for (double paragraph : {pauses.between[2], pauses.between[3]})
        EXPECT_GT(paragraph, sentence * 1.3);
      // Less than any pause: the quiet closure of the first consonant.
      EXPECT_LT(pauses.before, 0.1);
      EXPECT_LT(pauses.after, 0.1);
    }
  }
  // A long first sentence, cut in two for a quick start at its comma, still
  // pauses there as a comma does.
  const Pauses cut =
      PausesOf(SpeakToWav({u"昔々ある所に大きな桃の木のある小さな村があって、"
                           u"そこには誰もが知っている話がありました。"}));
  ASSERT_EQ(cut.between.size(), 1u) << testing::PrintToString(cut.between);
  EXPECT_GT(cut.between[0], 0.45);
}

TEST(WavSpeech, QueuedTextsAreAllSpokenAndCounted) {
  ScratchDirectory directory;
  const auto path = directory.Path() / "two.wav";
  {
    auto engine = MakeEngine(path);
    auto voice = MakeVoice(*engine);
    voice->Speak(kSentence);
    voice->Speak(kSentence);
    VoiceStatus status;
    voice->GetStatus(status);
    EXPECT_EQ(status.lastStreamQueued, 2u);
    EXPECT_NE(status.runningState, SPRS_DONE);
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(30000)));
  }
  const double one = SpeakToWav({kSentence}).Seconds();
  EXPECT_NEAR(ReadWav(path).Seconds(), 2 * one, 0.1 * one);
}

TEST(WavSpeech, TextsWithoutSoundEndDone) {
  for (const char16_t* text : {u"", u"。、！？", u"   \r\n\t"}) {
    const WavContents wav = SpeakToWav({text});
    EXPECT_LT(wav.Peak(), 100) << "text of " << std::u16string(text).size();
  }
}

TEST(WavSpeech, MarkupIsReadAsPlainText) {
  // As SSML this would hold five seconds of silence.
  const WavContents wav =
      SpeakToWav({u"あ<break time=\"5s\"/>い<speak>う</speak>"});
  EXPECT_GT(wav.Peak(), 3000);
  EXPECT_LT(wav.LongestSilence(), 1.5);
}

TEST(WavSpeech, NullTextIsRefused) {
  ScratchDirectory directory;
  auto engine = MakeEngine(directory.Path() / "null.wav");
  auto voice = MakeVoice(*engine);
  EXPECT_LT(voice->Speak(nullptr), 0);
  EXPECT_EQ(RunningState(*voice), SPRS_DONE);
}

// Texts of every kind of unit, controls, lone surrogates, markup and very
// long runs.
std::vector<std::u16string> AnyTexts() {
  std::mt19937 random(20121);
  const std::u16string alphabet =
      u"あア亜。、！？ー・〜ヶぁ0１Aa <>&;\r\n\t\u0000\xD800\xDC00\xFFFF\x7F";
  std::vector<std::u16string> texts;
  for (int i = 0; i < 40; ++i) {
    std::u16string text;
    const std::size_t length = random() % 300;
    for (std::size_t j = 0; j < length; ++j) {
      char16_t unit = random() % 4 == 0
                          ? static_cast<char16_t>(random() % 0x10000)
                          : alphabet[random() % alphabet.size()];
      text += unit == 0 ? u' ' : unit;  // Speak stops at a NUL
    }
    texts.push_back(text);
  }
  texts.push_back(std::u16string(5000, u'ー'));
  texts.push_back(std::u16string(3000, u'\xD800'));
  texts.push_back(std::u16string(2000, u'あ'));  // one endless "word"
  return texts;
}

TEST(WavSpeech, AnyInputEndsDoneWithoutACrash) {
  // espeak-ng, which speaks all of it in a second or two.
  const WavContents wav = SpeakToWav(
      AnyTexts(), [](EngineVoice& v) { v.SetRate(10); }, "ja+f2");
  EXPECT_GT(wav.Seconds(), 1.0);
}

TEST(WavSpeech, AnyInputGivesLabelsThatMeiSpeaks) {
  // The clauses of a dozen of these texts and of the long runs, each one's
  // labels through HTS Engine: the whole model lookup and parameter
  // generation, and the vocoder up to its first sound (all of the sound
  // of all the texts would take half a minute).
  std::string error;
  auto reader = JapaneseReader::Create(error);
  ASSERT_TRUE(reader) << error;
  auto mei =
      HtsVoice::Load(TalvoroDataPath("voices/mei_normal.htsvoice"), error);
  ASSERT_TRUE(mei) << error;
  std::vector<std::u16string> texts = AnyTexts();
  texts.erase(texts.begin() + 12, texts.end() - 3);
  std::size_t clauses = 0, spoken = 0;
  for (const std::u16string& text : texts) {
    ForEachReadingClause(
        text, reader->CutsOf(), [&](std::u16string_view clause) {
          const std::vector<std::string> labels =
              reader->FullContextLabels(clause);
          ++clauses;
          if (labels.empty()) return true;
          std::size_t samples = 0;
          mei->Synthesize(labels, 0, {},
                          [&](const std::int16_t*, std::size_t count) {
                            samples += count;
                            return false;
                          });
          spoken += samples > 0;
          return true;
        });
  }
  EXPECT_GT(clauses, 100u);
  EXPECT_GT(spoken, clauses / 2);
}

// --- Pause, resume, purge and waiting, without a server --------------------

TEST(WavVoice, PausesAreCountedAndHoldTheText) {
  ScratchDirectory directory;
  auto engine = MakeEngine(directory.Path() / "paused.wav");
  auto voice = MakeVoice(*engine);
  voice->Pause();
  voice->Pause();
  voice->Speak(kSentence);
  voice->Resume();  // one pause is still in force
  EXPECT_FALSE(WaitForState(*voice, SPRS_DONE, milliseconds(500)));
  EXPECT_EQ(RunningState(*voice), 0u);  // queued, nothing written yet
  voice->Resume();
  EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  voice->Resume();  // a resume too many changes nothing
  voice->Pause();
  voice->Speak(kSentence);
  EXPECT_FALSE(WaitForState(*voice, SPRS_DONE, milliseconds(300)));
  voice->Resume();
  EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
}

TEST(WavVoice, PurgeEndsAPausedTextAtOnce) {
  ScratchDirectory directory;
  auto engine = MakeEngine(directory.Path() / "purged.wav");
  auto voice = MakeVoice(*engine);
  voice->Pause();
  voice->Speak(kSentence);
  voice->Speak(kSentence);
  // Time for both texts to be synthesised into the waiting audio.
  std::this_thread::sleep_for(milliseconds(300));
  voice->Purge();
  EXPECT_EQ(RunningState(*voice), SPRS_DONE);
  // The voice speaks again after a purge (the pause still holds).
  voice->Resume();
  voice->Speak(kSentence);
  EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
}

TEST(WavVoice, TextAfterAPurgeStartsClean) {
  // A purge stops the synthesis half-way; nothing of it may sound at the
  // start of the next text.
  ScratchDirectory directory;
  const auto path = directory.Path() / "after.wav";
  {
    auto engine = MakeEngine(path);
    auto purged = MakeVoice(*engine);
    purged->Pause();  // writes nothing: the synthesis stops at a full ring
    const std::u16string text = std::u16string(200, u'あ') + u"。";
    purged->Speak(text.c_str());
    std::this_thread::sleep_for(milliseconds(300));
    purged->Purge();
    purged.reset();
    auto voice = MakeVoice(*engine);
    voice->Speak(kSentence);
    ASSERT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  }
  WavContents wav = ReadWav(path);
  ASSERT_GT(wav.Peak(), 3000);
  // A text opens with 5 ms of silence.
  wav.samples.resize(wav.sampleRate * 4 / 1000);
  EXPECT_LT(wav.Peak(), 50);
}

TEST(WavVoice, WaitForChangeBlocksUntilTheStatusChanges) {
  ScratchDirectory directory;
  auto engine = MakeEngine(directory.Path() / "wait.wav");
  auto voice = MakeVoice(*engine);
  VoiceStatus status;
  voice->GetStatus(status);
  auto start = std::chrono::steady_clock::now();
  voice->WaitForChange(milliseconds(300));
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(250));

  std::thread speaker([&] {
    std::this_thread::sleep_for(milliseconds(50));
    voice->Speak(kSentence);
  });
  start = std::chrono::steady_clock::now();
  voice->WaitForChange(milliseconds(20000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(10000));
  speaker.join();
}

TEST(WavVoice, PurgeDropsAPausedLongTextAtOnce) {
  ScratchDirectory directory;
  const auto path = directory.Path() / "long.wav";
  {
    auto engine = MakeEngine(path);
    auto voice = MakeVoice(*engine);
    std::u16string text;
    while (text.size() < 512 * 1024) text += kSentence;
    voice->Pause();
    voice->Speak(text.c_str());
    std::this_thread::sleep_for(milliseconds(500));
    voice->Purge();
    EXPECT_EQ(RunningState(*voice), SPRS_DONE);
  }  // and the voice's threads end: nothing waits on the dropped text
  EXPECT_EQ(ReadWav(path).samples.size(), 0u);
}

TEST(WavVoice, UnwritableFileIsRefused) {
  JapaneseEngineOptions options =
      WavOptions("/nonexistent-directory/speech.wav");
  std::string error;
  EXPECT_FALSE(CreateJapaneseSpeechEngine(options, error));
  EXPECT_NE(error.find("/nonexistent-directory/speech.wav"), std::string::npos);
}

TEST(NoAudioServer, TextEndsAtOnceAndTheFailureIsReported) {
  ScratchDirectory directory;
  JapaneseEngineOptions options =
      ServerOptions("unix:" + (directory.Path() / "none").string());
  std::mutex mutex;
  std::vector<std::string> messages;
  options.onOutputError = [&](const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex);
    messages.push_back(message);
  };
  std::string error;
  auto engine = CreateJapaneseSpeechEngine(options, error);
  ASSERT_TRUE(engine) << error;
  for (int text = 0; text < 2; ++text) {  // each text tries again
    std::unique_ptr<EngineVoice> voice;
    ASSERT_GE(engine->CreateVoice(voice), 0);
    voice->Speak(kSentence);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(3000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
  }
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_NE(messages[0].find("audio server"), std::string::npos) << messages[0];
}

// The window's engine sets itself up on a thread of its own: the first
// voice waits for it, and an engine dropped at once waits for that thread.
TEST(BackgroundSetUp, FirstVoiceWaitsForItAndADroppedEngineEndsCleanly) {
  ScratchDirectory directory;
  JapaneseEngineOptions options = WavOptions(directory.Path() / "speech.wav");
  options.setUpInBackground = true;
  {
    auto engine = MakeEngineWith(options);
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->CreateTokenCategory());
    auto voice = MakeVoice(*engine);
    ASSERT_TRUE(voice);
    voice->Speak(kSentence);
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(30000)));
  }
  EXPECT_GT(ReadWav(directory.Path() / "speech.wav").Seconds(), 1.0);

  options.platform = LinuxEnginePlatform();
  for (int i = 0; i < 3; ++i) MakeEngineWith(options).reset();
}

TEST(WavSpeech, EngineVolumeScalesOnTopOfTheVoice) {
  ScratchDirectory directory;
  JapaneseEngineOptions options = WavOptions(directory.Path() / "quiet.wav");
  options.volume = 50;
  std::string error;
  {
    auto engine = CreateJapaneseSpeechEngine(options, error);
    ASSERT_TRUE(engine) << error;
    auto voice = MakeVoice(*engine);
    voice->SetVolume(50);
    voice->Speak(kSentence);
    ASSERT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  }
  const int full = SpeakToWav({kSentence}).Peak();
  EXPECT_NEAR(ReadWav(directory.Path() / "quiet.wav").Peak(), full / 4,
              full / 20);
}

TEST(Reading, ReadForSpeechGivesKanaClauseByClause) {
  std::string reading, error;
  ASSERT_TRUE(
      ReadForSpeech(u"今日は良い天気です。東京へ行きます。", reading, error))
      << error;
  EXPECT_NE(reading.find("テンキ"), std::string::npos) << reading;
  EXPECT_NE(reading.find("トーキョー"), std::string::npos) << reading;
  EXPECT_EQ(std::count(reading.begin(), reading.end(), '\n'), 2);
}

// --- Playback reports and pitch ------------------------------------------

TEST(WavVoice, PlaybackReportsFollowEachTextAsItsAudioGoesOut) {
  ScratchDirectory directory;
  std::mutex mutex;
  std::vector<PlaybackProgress> reports;
  JapaneseEngineOptions options = WavOptions(directory.Path() / "speech.wav");
  options.onPlayback = [&](const PlaybackProgress& progress) {
    std::lock_guard<std::mutex> lock(mutex);
    reports.push_back(progress);
  };
  {
    auto engine = MakeEngineWith(options);
    auto voice = MakeVoice(*engine);
    // A silent text between two spoken ones.
    for (const char16_t* text : {u"今日は", u"", u"良い天気です。"})
      voice->Speak(text);
    ASSERT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  }
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(reports.front().sound);
  EXPECT_EQ(reports.front().soundAfter, 0u);
  EXPECT_EQ(reports.back().textsPlayed, 3u);
  std::uint32_t played = 0;
  bool secondSounded = false;
  for (const PlaybackProgress& report : reports) {
    EXPECT_GE(report.textsPlayed, played);  // never back
    played = report.textsPlayed;
    if (report.sound) {
      // Sound of a text not yet wholly out, never of one past the last.
      EXPECT_LT(report.soundAfter, 3u);
      EXPECT_LE(report.soundAfter, report.textsPlayed);
      secondSounded = secondSounded || report.soundAfter >= 1;
    }
  }
  EXPECT_TRUE(secondSounded);  // the third text's audio came after the first
}

// The fundamental of the loudest voiced stretches, by autocorrelation.
double MedianPitch(const WavContents& wav) {
  const int step = wav.sampleRate / 8000;
  std::vector<double> x;
  for (std::size_t i = 0; i < wav.samples.size(); i += step)
    x.push_back(wav.samples[i]);
  const std::size_t frame = 320;  // 40 ms at 8 kHz
  std::vector<double> estimates;
  for (std::size_t at = 0; at + frame + 100 < x.size(); at += frame) {
    double energy = 0;
    for (std::size_t i = 0; i < frame; ++i) energy += x[at + i] * x[at + i];
    if (energy < frame * 1000.0 * 1000.0) continue;  // quiet
    std::vector<double> r(100, 0);
    for (std::size_t lag = 16; lag < 100; ++lag)
      for (std::size_t i = 0; i < frame; ++i)
        r[lag] += x[at + i] * x[at + i + lag];
    const double best = *std::max_element(r.begin(), r.end());
    if (best < 0.4 * energy) continue;  // not voiced
    for (std::size_t lag = 16; lag < 100; ++lag) {
      if (r[lag] >= 0.85 * best) {
        estimates.push_back(8000.0 / lag);
        break;
      }
    }
  }
  if (estimates.empty()) return 0;
  std::sort(estimates.begin(), estimates.end());
  return estimates[estimates.size() / 2];
}

TEST(WavVoice, PitchShiftMovesTheHtsVoicesFundamental) {
  const auto shifted = [](double halfTones) {
    return MedianPitch(SpeakToWav({kSentence}, [&](EngineVoice& voice) {
      dynamic_cast<JapaneseVoice&>(voice).SetPitch(halfTones);
    }));
  };
  const double own = shifted(0);
  const double lower = shifted(-12);
  ASSERT_GT(own, 100);
  EXPECT_NEAR(lower / own, 0.5, 0.12) << own << " Hz, " << lower << " Hz";
  EXPECT_NEAR(shifted(-5) / own, 0.75, 0.1);  // 2^(-5/12)
}

}  // namespace
