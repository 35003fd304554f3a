#include <algorithm>
#include <utility>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/NumberReading.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

bool HasKana(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), IsKana);
}

bool EndsOnBoundary(const std::vector<Morpheme>& morphemes, std::size_t from,
                    std::size_t position) {
  for (std::size_t k = from; k < morphemes.size(); ++k) {
    if (morphemes[k].end == position) return true;
    if (morphemes[k].end > position) return false;
  }
  return false;
}

// The counter at `position` of the run, when it ends where a morpheme
// ends (so 3日本人 is not read as 3日 + 本人); 分の only before a number.
const CounterRule* CounterAt(const TextReadingState& state,
                             std::u32string_view run,
                             const std::vector<Morpheme>& morphemes,
                             std::size_t from, std::size_t position) {
  const CounterRule* rule = MatchCounter(run.substr(position));
  if (rule && rule->surface == kFractionCounter) {
    const std::size_t after =
        static_cast<std::size_t>(run.data() - state.text.data()) + position +
        rule->surface.size();
    if (!IsAsciiDigit(state.At(after)) &&
        !(IsKanjiNumeral(state.At(after)) && state.At(after) != U'〇')) {
      rule = MatchCounter(rule->surface.substr(0, 1));
    }
  }
  if (!rule || rule->surface.empty() ||
      !EndsOnBoundary(morphemes, from, position + rule->surface.size())) {
    return nullptr;
  }
  return rule;
}

std::size_t RunStart(const TextReadingState& state, std::u32string_view run) {
  return static_cast<std::size_t>(run.data() - state.text.data());
}

// Between phrases before a morpheme that starts one, else between words.
ReadingCut CutBefore(const Morpheme& m) {
  return m.kind == MorphemeKind::Attached ? kCutBetweenWords
                                          : kCutBetweenPhrases;
}

// Reads kanji numerals that start at morpheme `k`, with a counter after
// them, and returns how many morphemes that used (0 for none).
std::size_t ReadKanjiNumber(TextReadingState& state, std::u32string_view run,
                            const std::vector<Morpheme>& ms, std::size_t k) {
  auto isNumeral = [&](const Morpheme& m) {
    if (m.kind != MorphemeKind::Number) return false;
    for (std::size_t p = m.begin; p < m.end; ++p) {
      if (!IsKanjiNumeral(run[p])) return false;
    }
    return true;
  };
  // Longer runs of numerals are no number: they are read as MeCab reads
  // them (and the bound keeps a long run from being scanned again and
  // again).
  constexpr std::size_t kLongestNumeral = 32;
  std::size_t last = k;
  while (last < ms.size() && ms[last].end - ms[k].begin <= kLongestNumeral &&
         (last == k || ms[last].begin == ms[last - 1].end) &&
         isNumeral(ms[last])) {
    ++last;
  }
  if (last == k) return 0;
  const std::size_t begin = ms[k].begin;
  const std::size_t end = ms[last - 1].end;
  const ScannedNumber scanned =
      ScanKanjiNumerals(run.substr(begin, end - begin));
  if (scanned.length != end - begin) return 0;
  const CounterRule* counter = CounterAt(state, run, ms, last, end);
  state.EmitNumber(scanned.number, counter, false);
  std::size_t used = last - k;
  if (counter) {
    while (k + used < ms.size() &&
           ms[k + used].end <= end + counter->surface.size()) {
      ++used;
    }
  }
  return used;
}

}  // namespace

void ReadMorphemes(TextReadingState& state, std::u32string_view run,
                   const std::vector<Morpheme>& ms) {
  std::size_t k = 0;
  if (state.pending) {
    PendingNumber pending = std::move(*state.pending);
    state.pending.reset();
    const CounterRule* counter =
        pending.counter ? pending.counter : CounterAt(state, run, ms, 0, 0);
    state.EmitNumber(pending.number, counter, pending.joinsWord);
    if (counter && !pending.counter) {
      while (k < ms.size() && ms[k].end <= counter->surface.size()) ++k;
    }
  }
  MorphemeKind previous = MorphemeKind::Content;
  while (k < ms.size()) {
    const Morpheme& m = ms[k];
    if (const std::size_t used = ReadKanjiNumber(state, run, ms, k)) {
      k += used;
      previous = MorphemeKind::Noun;
      if (k < ms.size()) {
        state.MarkCut(RunStart(state, run) + ms[k].begin, CutBefore(ms[k]));
      }
      continue;
    }
    const std::u32string_view surface = run.substr(m.begin, m.end - m.begin);
    // A long-vowel mark the dictionary cut off (ター as タ + ー) lengthens
    // the word before it.
    const MorphemeKind kind =
        surface.starts_with(U'ー') ? MorphemeKind::Attached : m.kind;
    switch (kind) {
      case MorphemeKind::Attached:
        break;
      case MorphemeKind::Noun:
      case MorphemeKind::Number:
        if (previous != MorphemeKind::Noun &&
            previous != MorphemeKind::Prefix) {
          state.writer.StartPhrase();
        }
        break;
      case MorphemeKind::Content:
        if (previous != MorphemeKind::Prefix) state.writer.StartPhrase();
        break;
      case MorphemeKind::Prefix:
      case MorphemeKind::Symbol:
        state.writer.StartPhrase();
        break;
    }
    if (!HasKana(m.pronunciation) && !HasKana(surface)) {
      NameUnread(state, surface, RunStart(state, run) + m.begin);
    } else if (!m.pronunciation.empty()) {
      state.writer.Append(
          m.pronunciation,
          m.feature.empty() ? WordRole::Noun : WordRole::Dictionary, m.feature,
          surface);
      if (surface.ends_with(U'月') &&
          (m.pronunciation.ends_with(U"ガツ") ||
           m.pronunciation.ends_with(U"ゲツ") || surface == U"毎月")) {
        // 四月 as one word, 来月, 毎月: 四月一日 ツイタチ
        state.writer.SetMonthJustRead();
      }
    } else {
      std::u32string kana;
      for (char32_t c : surface) {
        if (IsKana(c)) kana += c;
      }
      state.writer.Append(kana);
    }
    previous = kind == MorphemeKind::Number ? MorphemeKind::Noun : kind;
    ++k;
    if (k < ms.size())
      state.MarkCut(RunStart(state, run) + ms[k].begin, CutBefore(ms[k]));
  }
}
