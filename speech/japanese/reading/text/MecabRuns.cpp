#include <algorithm>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/KnownMisreadings.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

constexpr std::size_t kLongestRun = 200;

// Where a run from `begin` to `end` is cut for the analyser: MeCab takes
// time quadratic in the length of a run of one kind of letter (its
// unknown-word grouping), so a long run is cut where the kind of letter
// changes, or else where it must.
std::size_t RunEnd(const TextReadingState& state, std::size_t begin,
                   std::size_t end) {
  if (end - begin <= kLongestRun) return end;
  auto kind = [](char32_t c) {
    if (c >= 0x3041 && c <= 0x309F) return 1;  // hiragana
    if (c >= 0x30A0 && c <= 0x30FF) return 2;  // katakana
    if (c >= 0x4E00 && c <= 0x9FFF) return 3;  // kanji
    return 0;
  };
  const std::size_t limit = begin + kLongestRun;
  for (std::size_t cut = limit; cut > begin + kLongestRun / 2; --cut) {
    if (kind(state.text[cut - 1]) != kind(state.text[cut])) return cut;
  }
  return limit;
}

// What the analyser is shown before a run that follows ASCII digits or
// letters (and spaces), as the dictionary would see them: a numeral or a
// full-width letter (2 から 4: から a particle, not a conjunction; a と b:
// と a particle). Nothing before any other run.
char32_t ContextBefore(const TextReadingState& state, std::size_t i) {
  while (i > 0 && state.text[i - 1] == U' ') --i;
  if (i == 0) return 0;
  if (IsAsciiDigit(state.text[i - 1])) return U'三';
  if (IsAsciiLetter(state.text[i - 1])) return U'Ａ';
  return 0;
}

// The run analysed behind `context`, which is then left out (7時に: 時 a
// counter after 三, not 時に "at times"; 5時頃 ゴロ, not 時 トキ and 頃
// コロ); as it stands when the context joins the word after it (三日本人
// as 三日 本人).
std::vector<Morpheme> AnalyzeInContext(const TextReadingState& state,
                                       std::u32string_view run,
                                       char32_t context) {
  if (context == 0) return state.analyze(run);
  std::vector<Morpheme> morphemes =
      state.analyze(std::u32string(1, context) + std::u32string(run));
  // 三つ as one word: its つ is the counter, cut off as a word of its own
  // (1つの ヒトツノ; alone, つの would be 角).
  if (!morphemes.empty() && morphemes[0].begin == 0 && morphemes[0].end == 2 &&
      run[0] == U'つ') {
    morphemes.insert(morphemes.begin(), Morpheme{morphemes[0]});
    morphemes[0].end = 1;
    morphemes[1].begin = 1;
  }
  if (morphemes.empty() || morphemes[0].begin != 0 || morphemes[0].end != 1) {
    return state.analyze(run);
  }
  morphemes.erase(morphemes.begin());
  for (Morpheme& m : morphemes) {
    if (m.begin == 0) return state.analyze(run);
    --m.begin;
    --m.end;
  }
  return morphemes;
}

}  // namespace

std::size_t ReadJapaneseRun(TextReadingState& state, std::size_t i) {
  std::size_t end = i;
  while (end < state.text.size()) {
    const char32_t c = state.text[end];
    if (c < 0x80 || c == U'〜' || PunctuationPause(c) ||
        (CurrencyCounter(c) && IsAsciiDigit(state.At(end + 1))) ||
        IsForeignLetter(c)) {
      break;
    }
    // Emoji and marks that other stages read.
    if (end > i &&
        (IsDecorationMark(c) || c == U'〒' || c == kZeroWidthJoiner ||
         IsSkinTone(c) || (state.lookups.emoji && MayStartEmoji(c)) ||
         IsListedTimeUnit(state, end))) {
      break;
    }
    ++end;
  }
  end = RunEnd(state, i, end);
  const std::u32string_view run =
      std::u32string_view(state.text).substr(i, end - i);
  std::vector<Morpheme> morphemes =
      AnalyzeInContext(state, run, ContextBefore(state, i));
  state.StopSpellingDigits();
  // Keep only well-formed morphemes in text order.
  std::size_t covered = 0;
  std::erase_if(morphemes, [&](const Morpheme& m) {
    if (m.begin < covered || m.end <= m.begin || m.end > run.size()) {
      return true;
    }
    covered = m.end;
    return false;
  });
  FixKnownMisreadings(run, morphemes);
  ReadMorphemes(state, run, morphemes);
  return end;
}
