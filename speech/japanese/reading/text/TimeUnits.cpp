#include "speech/japanese/reading/text/TextStages.h"

namespace {

// The unit that a kanji of time names where it stands in a list of units
// (年、月、日 ネン、ガツ、ニチ), with its accent as a word of its own (ネ]ン).
struct TimeUnit {
  std::u32string_view kana;
  std::string_view feature;
};

TimeUnit TimeUnitReading(char32_t c) {
  switch (c) {
    case U'年':
      return {U"ネン", "名詞,一般,*,*,*,*,年,ネン,ネン,1/2,C1"};
    case U'月':
      return {U"ガツ", "名詞,一般,*,*,*,*,月,ガツ,ガツ,1/2,C1"};
    case U'日':
      return {U"ニチ", "名詞,一般,*,*,*,*,日,ニチ,ニチ,1/2,C1"};
    case U'時':
      return {U"ジ", "名詞,一般,*,*,*,*,時,ジ,ジ,1/1,C1"};
    case U'分':
      return {U"フン", "名詞,一般,*,*,*,*,分,フン,フン,1/2,C1"};
    case U'秒':
      return {U"ビョー", "名詞,一般,*,*,*,*,秒,ビョウ,ビョー,1/2,C1"};
    default:
      return {};
  }
}

bool SeparatesListItems(char32_t c) {
  return c == U'、' || c == U'・' || c == U',' || c == U'/';
}

std::size_t SkipSpacesBack(const TextReadingState& state, std::size_t k) {
  while (k > 0 && state.text[k - 1] == U' ') --k;
  return k;
}
std::size_t SkipSpaces(const TextReadingState& state, std::size_t k) {
  while (state.At(k) == U' ') ++k;
  return k;
}
bool IsHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }
bool IsItemBoundary(char32_t c) {
  return c == 0 || c == U'\n' || SeparatesListItems(c) ||
         PunctuationPause(c).has_value();
}
// Whether the unit at `i` starts an item: after a boundary, or (with
// `orParticle`) after a particle.
bool UnitItemStarts(const TextReadingState& state, std::size_t i,
                    bool orParticle) {
  const std::size_t k = SkipSpacesBack(state, i);
  const char32_t left = k > 0 ? state.text[k - 1] : 0;
  return IsItemBoundary(left) || (orParticle && IsHiragana(left));
}
bool UnitItemEnds(const TextReadingState& state, std::size_t i,
                  bool orParticle) {
  const char32_t right = state.At(SkipSpaces(state, i + 1));
  return IsItemBoundary(right) || (orParticle && IsHiragana(right));
}
// Whether a separator and a unit item of its own stand next to `i` on
// the left (`side` -1) or the right (+1): 月 in 年、月 but not 年 in
// 年、年齢.
bool UnitAcross(const TextReadingState& state, std::size_t i, int side) {
  if (side < 0) {
    const std::size_t k = SkipSpacesBack(state, i);
    if (k == 0 || !SeparatesListItems(state.text[k - 1])) return false;
    const std::size_t u = SkipSpacesBack(state, k - 1);
    return u > 0 && !TimeUnitReading(state.text[u - 1]).kana.empty() &&
           UnitItemStarts(state, u - 1, true);
  }
  const std::size_t k = SkipSpaces(state, i + 1);
  if (!SeparatesListItems(state.At(k))) return false;
  const std::size_t u = SkipSpaces(state, k + 1);
  return !TimeUnitReading(state.At(u)).kana.empty() &&
         UnitItemEnds(state, u, true);
}

// Whether the unit kanji at `i` is an item of its own in a list of such
// units: 年、月、日 or 時・分・秒, the first maybe after a particle and the
// last before one (日付の年、月、日を). Alone, or in a word, it is a word
// (年を取る トシ, 年月日).
bool IsListedUnit(const TextReadingState& state, std::size_t i) {
  return UnitItemEnds(state, i, true) &&
         ((UnitItemStarts(state, i, false) && UnitAcross(state, i, -1)) ||
          (UnitItemStarts(state, i, true) && UnitAcross(state, i, +1)));
}

}  // namespace

bool IsListedTimeUnit(const TextReadingState& state, std::size_t i) {
  return !TimeUnitReading(state.text[i]).kana.empty() && IsListedUnit(state, i);
}

std::size_t ReadListedTimeUnit(TextReadingState& state, std::size_t i) {
  if (!IsListedTimeUnit(state, i)) return 0;
  const TimeUnit unit = TimeUnitReading(state.text[i]);
  state.EmitPending();
  state.writer.StartPhrase();
  state.writer.Append(unit.kana, WordRole::Dictionary,
                      std::string(unit.feature));
  return i + 1;
}
