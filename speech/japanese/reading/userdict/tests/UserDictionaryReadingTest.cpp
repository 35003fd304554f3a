// The user dictionary in the reading step: MeCab with naist-jdic and the
// user's words compiled beside it, as the engine reads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/reading/AccentPhrase.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"
#include "speech/japanese/reading/userdict/UserDictionaryPath.h"

namespace {

// Sets `name` in the environment to `value`, or removes it when `value` is
// empty.
void SetVariable(const std::filesystem::path& name,
                 const std::filesystem::path& value) {
#ifdef _WIN32
  _wputenv_s(name.c_str(), value.c_str());
#else
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
#endif
}

// The value of `name` in the environment; empty when it is not set.
std::filesystem::path Variable(const std::filesystem::path& name) {
#ifdef _WIN32
  const wchar_t* value = _wgetenv(name.c_str());
#else
  const char* value = getenv(name.c_str());
#endif
  return value == nullptr ? std::filesystem::path() : value;
}

// `link` made to stand for `target`: a symbolic link on POSIX; on Windows,
// where making one takes a privilege, a copy (a hard link would be the same
// file as the one other tests hold open, which then could not be removed).
void LinkEntry(const std::filesystem::path& target,
               const std::filesystem::path& link) {
#ifdef _WIN32
  std::filesystem::copy(target, link, std::filesystem::copy_options::recursive);
#else
  std::filesystem::create_symlink(target, link);
#endif
}

// Where the user's data and cache folders are named.
#ifdef _WIN32
constexpr char kDataHome[] = "APPDATA";
constexpr char kCacheHome[] = "LOCALAPPDATA";
#else
constexpr char kDataHome[] = "XDG_DATA_HOME";
constexpr char kCacheHome[] = "XDG_CACHE_HOME";
#endif

// A private data and cache folder for each test, in a folder with a
// Japanese name and a space (as a Japanese user name puts them).
class UserDictionaryReading : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() / u8"ユーザー 辞書";
    home_ += " " + std::to_string(std::random_device()());
    std::filesystem::create_directories(home_);
    dataFolder_ = Variable("TALVORO_DATA_DIR");  // the test's own, if any
    SetVariable(kDataHome, home_ / "data");
    SetVariable(kCacheHome, home_ / "cache");
    ASSERT_EQ(UserDictionaryPath().parent_path().parent_path(), home_ / "data");
  }
  void TearDown() override {
    SetVariable(kDataHome, {});
    SetVariable(kCacheHome, {});
    SetVariable("TALVORO_DATA_DIR", dataFolder_);
    std::filesystem::remove_all(home_);
  }
  static void WriteDictionary(const std::string& text) {
    std::filesystem::create_directories(UserDictionaryPath().parent_path());
    std::ofstream(UserDictionaryPath(), std::ios::trunc) << text;
  }
  static std::unique_ptr<JapaneseReader> NewReader() {
    std::string error;
    std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
    EXPECT_NE(reader, nullptr) << error;
    return reader;
  }
  static std::string Prosody(JapaneseReader& reader, std::string_view text) {
    return ProsodyNotation(reader.AccentPhrases(Utf16(text)));
  }

  std::filesystem::path home_;
  std::filesystem::path dataFolder_;
};

struct FormCase {
  std::string text;
  std::string reading;  // what espeak-ng is given
  std::string prosody;  // the accent phrases
  std::string without;  // the accent phrases without the user's words
};

TEST_F(UserDictionaryReading, EachEntrySetsTheReadingAndAccentAsWritten) {
  WriteDictionary(
      "# heiban, atamadaka, nakadaka, a compound, a Latin word, and an\n"
      "# accent left to the engine\n"
      "山田太郎,ヤマダタロウ,0\n"
      "初音ミク,ハツネミク,1\n"
      "日本,ニホン,2\n"
      "音声合成,オンセイゴウセイ,5\n"
      "Talvoro,タルヴォロ,2\n"
      "山田花子,ヤマダハナコ,*,人名\n");
  const FormCase cases[] = {
      {"山田太郎。", "ヤマダタロウ。", "^ヤ[マダタロウ$", "^ヤ[マダ#タ]ロー$"},
      {"初音ミク。", "ハツネミク。", "^ハ]ツネミク$", "^ハ[ツネ#ミ]ク$"},
      {"日本。", "ニホン。", "^ニ[ホ]ン$", "^ニ[ッポ]ン$"},
      {"音声合成。", "オンセイゴウセイ。", "^オ[ンセイゴ]ウセイ$",
       "^オ[ンセーゴ]ーセー$"},
      {"Talvoro。", "タルボロ。", "^タ[ル]ヴォロ$",
       "^ティ[ーエーエルブイオーアールオ]ー$"},
      // One word, falling where the engine's reading of the kana first
      // falls (ヤ[マダ#ハ]ナコ).
      {"山田花子。", "ヤマダハナコ。", "^ヤ[マダハ]ナコ$", "^ヤ[マダ#ハ]ナコ$"},
      {"山田太郎と初音ミクは日本で音声合成のTalvoroを使う。",
       "ヤマダタロウト ハツネミクワ ニホンデ オンセイゴウセイノ タルボロオ "
       "ツカウ。",
       "^ヤ[マダタロウト#ハ]ツネミクワ#ニ[ホ]ンデ#オ[ンセイゴ]ウセイノ#タ[ル]"
       "ヴォロヲ#ツ[カウ$",
       ""},
  };
  std::unique_ptr<JapaneseReader> reader = NewReader();
  ASSERT_NE(reader, nullptr);
  for (const FormCase& form : cases) {
    EXPECT_EQ(reader->Read(Utf16(form.text)), form.reading);
    EXPECT_EQ(Prosody(*reader, form.text), form.prosody);
  }
  // The same texts without the file: the built-in dictionaries' own.
  std::filesystem::remove(UserDictionaryPath());
  reader = NewReader();
  for (const FormCase& form : cases) {
    if (!form.without.empty()) {
      EXPECT_EQ(Prosody(*reader, form.text), form.without);
    }
  }
}

TEST_F(UserDictionaryReading, PriorityDecidesAgainstNaistJdicsEntries) {
  // naist-jdic reads 日本 ニッポン; each step of priority moves the user's
  // ニホン by 1,000 in cost against it.
  const std::pair<int, std::string> cases[] = {
      {10, "^ニ[ホ]ンノ#ヤ[マ]$"},
      {5, "^ニ[ホ]ンノ#ヤ[マ]$"},
      {2, "^ニ[ッポ]ンノ#ヤ[マ]$"},
      {0, "^ニ[ッポ]ンノ#ヤ[マ]$"},
  };
  for (const auto& [priority, prosody] : cases) {
    WriteDictionary("日本,ニホン,2,地名," + std::to_string(priority) + "\n");
    std::unique_ptr<JapaneseReader> reader = NewReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Prosody(*reader, "日本の山。"), prosody)
        << "priority " << priority;
  }
}

TEST_F(UserDictionaryReading, BadLinesAreReportedAndTheGoodOnesUsed) {
  WriteDictionary(
      "日本,にほん,2\n"
      "日本,ニホン,9\n"
      "東京,トッキョ,1\n");
  testing::internal::CaptureStderr();
  std::unique_ptr<JapaneseReader> reader = NewReader();
  const std::string messages = testing::internal::GetCapturedStderr();
  ASSERT_NE(reader, nullptr);
  const std::string file = UserDictionaryPath().string();
  EXPECT_EQ(messages, "talvoro: " + file +
                          ":1: the reading にほん is not katakana\n" +
                          "talvoro: " + file +
                          ":2: the accent 9 is past the 3 morae of ニホン\n");
  EXPECT_EQ(Prosody(*reader, "東京と日本。"), "^ト]ッキョト#ニ[ッポ]ン$");
}

TEST_F(UserDictionaryReading, AChangedFileIsUsedFromTheNextCall) {
  WriteDictionary("東京,トッキョ,1\n");
  std::unique_ptr<JapaneseReader> reader = NewReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(u"東京。"), "トッキョ。");

  WriteDictionary("東京,トウキョウトッキョキョカキョク,0\n");
  const auto changed = std::chrono::steady_clock::now();
  std::string reading;
  // Each call reads with one dictionary, the old or the new, whole.
  while (std::chrono::steady_clock::now() - changed < std::chrono::seconds(5)) {
    reading = reader->Read(u"東京。");
    ASSERT_TRUE(reading == "トッキョ。" ||
                reading == "トウキョウトッキョキョカキョク。")
        << reading;
    if (reading != "トッキョ。") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(reading, "トウキョウトッキョキョカキョク。");
  std::printf("changed file used after %.0f ms\n",
              std::chrono::duration<double, std::milli>(
                  std::chrono::steady_clock::now() - changed)
                  .count());

  // Gone: the built-in dictionaries again.
  std::filesystem::remove(UserDictionaryPath());
  for (int i = 0; i < 500 && reading != "トーキョー。"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    reading = reader->Read(u"東京。");
  }
  EXPECT_EQ(reading, "トーキョー。");
}

TEST_F(UserDictionaryReading, AnUnreadableFileIsReportedOnceAndLeftAside) {
  // A folder where the file should be: it cannot be read, by root either.
  std::filesystem::create_directories(UserDictionaryPath());
  testing::internal::CaptureStderr();
  std::unique_ptr<JapaneseReader> reader = NewReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(u"東京。"), "トーキョー。");
  // Changed, and still unreadable: no second message.
  std::ofstream(UserDictionaryPath() / "x") << "x";
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(reader->Read(u"東京。"), "トーキョー。");
  }
  reader.reset();  // waits for a compile under way
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "talvoro: cannot read the user dictionary " +
                UserDictionaryPath().string() +
                " (it is a folder): speaking with the built-in "
                "dictionaries\n");
}

TEST_F(UserDictionaryReading, ADamagedCompiledFileIsCompiledAgain) {
  WriteDictionary("東京,トッキョ,1\n");
  NewReader();
  const std::filesystem::path cache = UserDictionaryCacheFolder();
  std::filesystem::path compiled;
  for (const auto& entry : std::filesystem::directory_iterator(cache)) {
    compiled = entry.path();
  }
  ASSERT_FALSE(compiled.empty());
  std::ofstream(compiled, std::ios::trunc) << "not a dictionary";
  testing::internal::CaptureStderr();
  std::unique_ptr<JapaneseReader> reader = NewReader();
  const std::string messages = testing::internal::GetCapturedStderr();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(u"東京。"), "トッキョ。");
  EXPECT_NE(messages.find("cannot be loaded: it is compiled again"),
            std::string::npos)
      << messages;
}

TEST_F(UserDictionaryReading, ACompilerFailureIsReportedAndLeftAside) {
  // The data folder with a damaged pos-id.def, which only the dictionary
  // compiler reads: MeCab loads naist-jdic, the compiler stops.
  const std::filesystem::path data = home_ / "talvoro-data";
  const std::filesystem::path system = data / "naist-jdic";
  std::filesystem::create_directories(system);
  for (const auto& entry :
       std::filesystem::directory_iterator(TalvoroDataDirectory())) {
    if (entry.path().filename() != "naist-jdic") {
      LinkEntry(entry.path(), data / entry.path().filename());
    }
  }
  for (const auto& entry :
       std::filesystem::directory_iterator(TalvoroDataPath("naist-jdic"))) {
    if (entry.path().filename() != "pos-id.def") {
      LinkEntry(entry.path(), system / entry.path().filename());
    }
  }
  std::ofstream(system / "pos-id.def") << "damaged\n";
  SetVariable("TALVORO_DATA_DIR", data);

  WriteDictionary("東京,トッキョ,1\n");
  testing::internal::CaptureStderr();
  std::unique_ptr<JapaneseReader> reader = NewReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(u"東京。"), "トーキョー。");
  const std::string messages = testing::internal::GetCapturedStderr();
  // What the compiler said, and how it ended.
  EXPECT_TRUE(messages.starts_with(
      "talvoro: cannot compile the user dictionary " +
      UserDictionaryPath().string() + " (the dictionary compiler "))
      << messages;
  EXPECT_NE(messages.find(" failed (exit status "), std::string::npos)
      << messages;
  EXPECT_TRUE(messages.ends_with(
      "format error: damaged): speaking with the built-in dictionaries\n"))
      << messages;
  // Nothing of it left in the cache.
  EXPECT_TRUE(std::filesystem::is_empty(UserDictionaryCacheFolder()));

  // Changed, and failing the same way: no second message.
  testing::internal::CaptureStderr();
  WriteDictionary("東京,トッキョ,1\n大阪,オーサカ,0\n");
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(reader->Read(u"東京。"), "トーキョー。");
  }
  reader.reset();  // waits for a compile under way
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
