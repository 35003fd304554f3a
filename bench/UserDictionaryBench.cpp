// The user dictionary at size: a generated file of 100,000 words (three
// kanji each, a few Latin words), compiled from nothing (its parts: the
// file's check, the costs against naist-jdic, libmecab's compiler), then
// found in the cache at the next start; and how much slower the reading
// step reads a long mixed text with those words loaded. Goals: compiled in
// under 2 s, reading at most 10 % slower.
#include <stdlib.h>
#include <utf8.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/MecabAnalyzer.h"
#include "speech/japanese/reading/userdict/BuiltInReadings.h"
#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"
#include "speech/japanese/reading/userdict/UserDictionaryCompiler.h"
#include "speech/japanese/reading/userdict/UserDictionaryFile.h"
#include "speech/japanese/reading/userdict/UserDictionaryPath.h"
#include "speech/japanese/reading/userdict/UserDictionaryWatcher.h"

namespace {

constexpr int kWords = 100'000;

constexpr std::u16string_view kMixed =
    u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    u"2026年4月1日（水）午前9時30分、東京駅で山田さんと待ち合わせ。"
    u"費用は1人あたり3,500円、合計で約1.5万円です！"
    u"iPhone 15とWi-Fiの設定は？ 彼は「ヴェネツィアへ行きたいなぁ〜」と言った…"
    u"電話番号は090-1234-5678、郵便番号は〒100-0001。"
    u"ウィキペディアによると、ディズニーランドのチケットは8,400円。\n";

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

void Append(std::string& text, char32_t c) {
  utf8::append(c, std::back_inserter(text));
}

// Three kanji a word, different for every index; readings of 3 to 6
// morae; accents anywhere in them; some priorities other than 5.
std::string GeneratedDictionary() {
  static constexpr std::u32string_view kMorae =
      U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
      U"ヤユヨラリルレロワン";
  std::mt19937 random(20);
  std::string text = "# generated\n";
  for (int i = 0; i < kWords; ++i) {
    std::string line;
    if (i % 100 == 0) {
      line = "Word";
      for (int n = i / 100 + 1; n > 0; n /= 26) line += char('a' + n % 26);
    } else {
      for (const int digit : {i % 2000, (i / 2000) % 2000, (i * 7) % 2000}) {
        Append(line, 0x4E00 + static_cast<char32_t>(digit) * 7);
      }
    }
    line += ',';
    const int morae = 3 + static_cast<int>(random() % 4);
    for (int m = 0; m < morae; ++m) {
      Append(line, kMorae[random() % kMorae.size()]);
    }
    line += ',' + std::to_string(random() % (morae + 1));
    if (i % 10 == 0) line += ",名詞," + std::to_string(random() % 11);
    text += line + '\n';
  }
  return text;
}

double ReadingSeconds(JapaneseReader& reader, const std::u16string& text) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    best = std::min(best, Seconds([&] { reader.Read(text); }));
  }
  return best;
}

}  // namespace

int main() {
  char folder[] = "/tmp/talvoro-userdict-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::filesystem::path home = folder;
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  const std::filesystem::path file = UserDictionaryPath();
  std::filesystem::create_directories(file.parent_path());
  const std::string text = GeneratedDictionary();
  std::ofstream(file, std::ios::binary) << text;
  std::printf("user dictionary: %d words, %.1f MiB\n", kWords,
              static_cast<double>(text.size()) / (1 << 20));

  // The parts, one by one.
  UserDictionaryContents contents;
  const double parse = Seconds([&] { contents = ParseUserDictionary(text); });
  std::string error;
  std::unique_ptr<MecabAnalyzer> builtIn = MecabAnalyzer::Create(error);
  if (!builtIn) {
    std::fprintf(stderr, "cannot load MeCab: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path system = TalvoroDataPath("naist-jdic");
  const BuiltInReadings readings = ReadingsOf(*builtIn);
  std::string lines;
  const double costs = Seconds([&] {
    lines = MecabSourceLines(contents.words, LoadContextIds(system), readings);
  });
  const std::filesystem::path source = home / "words.csv";
  std::ofstream(source, std::ios::binary) << lines;
  const double compile = Seconds([&] {
    if (!CompileMecabDictionary(system, source, home / "words.dic", error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
    }
  });
  std::printf(
      "  check %.2f s, costs against naist-jdic %.2f s, "
      "mecab_dict_index %.2f s (%zu good words, %zu bad lines)\n",
      parse, costs, compile, contents.words.size(), contents.problems.size());

  // As a program meets it: compiled at the first start, then cached.
  UserDictionaryWatcher watcher(file, UserDictionaryCacheFolder(), {});
  const double first = Seconds([&] { watcher.Update(); });
  const double again = Seconds([&] { watcher.Update(); });
  std::printf(
      "compile of the whole file: %.2f s (goal < 2 s: %s); "
      "unchanged at the next start: %.3f s\n",
      first, first < 2.0 ? "met" : "MISSED", again);

  std::u16string mixed;
  while (mixed.size() < 100'000) mixed += kMixed;
  std::unique_ptr<JapaneseReader> with;
  const double load = Seconds([&] { with = JapaneseReader::Create(error); });
  // The words are there: the second line's (the first is Latin).
  const UserWord& sample = contents.words[1];
  if (!with || with->Read(utf8::utf8to16(sample.surface)) != sample.reading) {
    std::fprintf(stderr, "the user's words are not read\n");
    return 1;
  }
  std::filesystem::remove(file);
  std::unique_ptr<JapaneseReader> without = JapaneseReader::Create(error);
  if (!without) return 1;
  const double plain = ReadingSeconds(*without, mixed);
  const double slowed = ReadingSeconds(*with, mixed);
  std::printf("reader made with the dictionary in %.3f s\n", load);
  std::printf(
      "reading %zu units: %.3f s without, %.3f s with the %d words: "
      "%+.1f %% (goal <= 10 %%: %s)\n",
      mixed.size(), plain, slowed, kWords, (slowed / plain - 1) * 100,
      slowed <= plain * 1.10 ? "met" : "MISSED");
  std::filesystem::remove_all(home);
  return 0;
}
