/*
 * Decides whether a word may enter the user dictionary and gives the forms its checks compare.
 * CheckUserWord returns at the first rule broken, so a word with several faults gets one message.
 * It tests for valid UTF-8 first, because the conversions below it are unchecked; then it folds
 * the surface to its key and takes either the Latin or the Japanese rules from that. The reading,
 * accent, part of speech and priority follow. One table serves both the lookup of a part of speech
 * and the list of names in messages.
 */
#include "speech/japanese/reading/userdict/UserWord.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "speech/japanese/reading/SpokenWords.h"
#include "speech/japanese/reading/TextFolding.h"
#include "speech/japanese/reading/text/TextReading.h"

namespace {

// The longest surface and reading, in characters: the reading step hands
// Open JTalk no longer word whole (a longer one loses its accent), and
// looks Latin words of more than 40 letters up nowhere.
constexpr std::size_t kLongestSurface = 48;
constexpr std::size_t kLongestLatinWord = 40;
constexpr std::size_t kLongestReading = 48;

// Each name is paired with exactly four comma-separated feature fields, with * for one that is not
// set. The order here is the order in which messages list the names.
constexpr std::pair<std::string_view, std::string_view> kPartsOfSpeech[] = {
    {"固有名詞", "名詞,固有名詞,一般,*"}, {"名詞", "名詞,一般,*,*"},
    {"人名", "名詞,固有名詞,人名,一般"},  {"姓", "名詞,固有名詞,人名,姓"},
    {"名", "名詞,固有名詞,人名,名"},      {"地名", "名詞,固有名詞,地域,一般"},
    {"組織", "名詞,固有名詞,組織,*"},     {"サ変名詞", "名詞,サ変接続,*,*"},
    {"接尾辞", "名詞,接尾,一般,*"},
};

// Needs valid UTF-8: the unchecked conversion does not look for broken or cut-off sequences and
// could read past the end on one.
std::u32string ToUtf32(std::string_view utf8) {
  std::u32string text;
  utf8::unchecked::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(text));
  return text;
}

// The range ends at ヴ, so ヵ and ヶ, which follow it in Unicode, are refused, as are the dot ・,
// hiragana and half-width katakana.
bool IsReadingKatakana(char32_t c) {
  return (c >= U'ァ' && c <= U'ヴ') || c == U'ー';
}

// True when the reading step hands `key` to the dictionary as one run of
// Japanese text: it holds nothing that the step reads by its own rules or
// that ends a run (ASCII, spaces, punctuation, marks).
bool IsOneJapaneseRun(const std::u32string& key) {
  // Kana and kanji alone always are (most words: quick to tell).
  const auto plain = [](char32_t c) {
    return (c >= U'ぁ' && c <= U'ゖ') || (c >= U'ァ' && c <= U'ヺ') ||
           c == U'ー' || c == U'々' || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF);
  };
  if (std::all_of(key.begin(), key.end(), plain)) return true;
  std::vector<std::u32string> runs;
  // Stands in for the real analyzer: it notes each run it is handed, then returns a
  // character-by-character analysis so that ComposeSpokenWords can carry on without a dictionary.
  const MorphemeAnalyzer record = [&runs](std::u32string_view run) {
    runs.emplace_back(run);
    return AnalyzeCharacterByCharacter(run);
  };
  std::string utf8;
  utf8::unchecked::utf32to8(key.begin(), key.end(), std::back_inserter(utf8));
  std::u16string utf16;
  utf8::unchecked::utf8to16(utf8.begin(), utf8.end(),
                            std::back_inserter(utf16));
  ComposeSpokenWords(utf16, record);
  // No run, several runs, or one run that differs from the key all mean that the surface would not
  // arrive whole.
  return runs.size() == 1 && runs[0] == key;
}

}  // namespace

std::u32string SurfaceKey(std::string_view surface) {
  // Invalid text gives the same empty key as text that folds to nothing. CheckUserWord therefore
  // tests validity itself, to tell the two apart.
  if (!utf8::is_valid(surface.begin(), surface.end())) return {};
  std::u16string utf16;
  utf8::unchecked::utf8to16(surface.begin(), surface.end(),
                            std::back_inserter(utf16));
  return FoldForReading(utf16);
}

bool IsLatinSurface(std::u32string_view key) {
  if (key.empty() || !IsLatinLetter(key.front()) ||
      !IsLatinLetter(key.back())) {
    return false;
  }
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char32_t c = key[i];
    if (IsLatinLetter(c)) continue;
    const bool joiner = c == U'-' || c == U'.' || c == U'\'';
    // Reading key[i + 1] stays in range because the last character was found to be a letter above.
    // Wi-Fi passes, while a--b fails, since its first hyphen is followed by another joiner.
    if (!joiner || !IsLatinLetter(key[i + 1])) return false;
  }
  return true;
}

int ReadingMorae(std::string_view reading) {
  return CountMorae(ToUtf32(reading));
}

std::optional<std::string> CheckUserWord(const UserWord& word) {
  const std::string& surface = word.surface;
  if (surface.empty()) return "the surface is empty";
  if (!utf8::is_valid(surface.begin(), surface.end()) ||
      !utf8::is_valid(word.reading.begin(), word.reading.end())) {
    return "the line is not UTF-8 text";
  }
  const std::u32string key = SurfaceKey(surface);
  if (key.empty()) return "the surface " + surface + " says nothing";
  if (IsLatinSurface(key)) {
    // Joiners count towards the limit too: Wi-Fi has length 5.
    if (key.size() > kLongestLatinWord) {
      return "the surface " + surface + " is longer than " +
             std::to_string(kLongestLatinWord) + " letters";
    }
  } else if (key.size() > kLongestSurface) {
    return "the surface is longer than " + std::to_string(kLongestSurface) +
           " characters";
  } else if (!IsOneJapaneseRun(key)) {
    return "the surface " + surface +
           " is never read as one word: it mixes Latin letters, digits, "
           "spaces or punctuation with other text";
  }
  const std::u32string reading = ToUtf32(word.reading);
  // Must come before the katakana test, which an empty reading would pass.
  if (reading.empty()) return "the reading is empty";
  if (!std::all_of(reading.begin(), reading.end(), IsReadingKatakana)) {
    return "the reading " + word.reading + " is not katakana";
  }
  if (reading.size() > kLongestReading) {
    return "the reading is longer than " + std::to_string(kLongestReading) +
           " characters";
  }
  const int morae = CountMorae(reading);
  // The engine's accent is -1, so it is let through before the range test. An accent equal to the
  // number of morae is allowed: ニホン has 3, so 0 to 3 pass and 4 is refused.
  if (word.accent != kEngineAccent &&
      (word.accent < 0 || word.accent > morae)) {
    return "the accent " + std::to_string(word.accent) + " is past the " +
           std::to_string(morae) + " morae of " + word.reading;
  }
  // An empty name is accepted here because the lookup returns empty for it just as for an unknown
  // one.
  if (!word.partOfSpeech.empty() &&
      PartOfSpeechFeatures(word.partOfSpeech).empty()) {
    return "the part of speech " + word.partOfSpeech + " is none of " +
           UserPartsOfSpeech();
  }
  if (word.priority < 0 || word.priority > kHighestPriority) {
    return "the priority " + std::to_string(word.priority) +
           " is not between 0 and " + std::to_string(kHighestPriority);
  }
  return std::nullopt;
}

// Names must match exactly. The view returned points at a string literal, so it stays valid for
// the whole run of the program.
std::string_view PartOfSpeechFeatures(std::string_view name) {
  for (const auto& [known, features] : kPartsOfSpeech) {
    if (name == known) return features;
  }
  return {};
}

std::string UserPartsOfSpeech() {
  std::string names;
  for (const auto& [known, features] : kPartsOfSpeech) {
    if (!names.empty()) names += ", ";
    names += known;
  }
  return names;
}
