// Whole --prosody lines, as talvoro-say reads them (a line at a time,
// however long), and labels for each line: long runs of the words that reach
// Open JTalk's fixed buffers (its kana fillers ア ッ ヴ ャ, unknown kana, long
// vowels), long clauses and pauses, built from the input two bytes at a time (a
// word and how often it repeats), so that a few bytes make a word of
// thousands of morae. Nothing crashes (AddressSanitizer watches the C),
// every notation is well formed, and labels come with phrases.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzReader.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/openjtalk/NjdAccent.h"
#include "speech/japanese/reading/openjtalk/OpenJTalkLimits.h"

namespace {

// The longest text made from one input: more than one of the reading
// step's 4,096-unit pieces.
constexpr std::size_t kLongestText = 6000;

constexpr std::u16string_view kWords[] = {
    u"ア",   u"ッ",     u"ヴ",   u"ャ", u"ー",     u"ン",   u"ヌペ",
    u"キャ", u"ァ",     u"あ",   u"っ", u"、",     u"。",   u"\n",
    u"雨が", u"東京都", u"です", u"1",  u"２",     u"abc",  u"GitHub",
    u"😂",    u"★",      u"〜",   u"ｱ",  u"\u3099", u"\r\n", u" ",
};

// One line: its accent phrases in notation, and its labels.
void CheckLine(std::u16string_view line) {
  const std::vector<AccentPhrase> phrases = Reader().AccentPhrases(line);
  const std::string notation = ProsodyNotation(phrases);
  if (!notation.empty() &&
      (notation.front() != '^' ||
       (notation.back() != '$' && notation.back() != '?'))) {
    std::abort();
  }
  // Labels cost time with the square of a run's morae: those of the words
  // up to a little past one run are enough.
  std::vector<AccentPhrase> first;
  std::size_t morae = 0;
  for (const AccentPhrase& phrase : phrases) {
    first.push_back(phrase);
    first.back().words.clear();
    for (const AccentWord& word : phrase.words) {
      if (morae > kMostLabelMorae + 50) break;
      morae += PhraseMorae({{word}}).size();
      first.back().words.push_back(word);
    }
    if (morae > kMostLabelMorae + 50) break;
  }
  if (FullContextLabelsFor(first).lines.empty() != phrases.empty())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size && text.size() < kLongestText; i += 2) {
    const std::u16string_view word = kWords[data[i] % std::size(kWords)];
    // Below 128 a few times (1-16), above up to 2,033 times.
    const std::size_t count = data[i + 1];
    const std::size_t times =
        count < 128 ? 1 + count / 8 : 1 + (count - 128) * 16;
    for (std::size_t n = 0; n < times && text.size() < kLongestText; ++n) {
      text += word;
    }
  }

  std::u16string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(u"\r\n");
    CheckLine(rest.substr(0, end));
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return 0;
}
