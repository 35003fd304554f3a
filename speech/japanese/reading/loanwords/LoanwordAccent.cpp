/*
 * Splits a katakana reading into morae, groups those into syllables and counts back from the end
 * to place the accent nucleus. Readings that are just the letter names of the word take the
 * nucleus of the last letter instead. RuleAccentFeature builds a whole feature string around the
 * result, while WithSpelledAccent changes only the accent digit of an existing one. Both recognise
 * spelled words by comparing the reading with SpellLatin's, spaces removed.
 */
#include "speech/japanese/reading/loanwords/LoanwordAccent.h"

#include <utf8.h>

#include <vector>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/FeatureFields.h"
#include "speech/japanese/reading/LatinSpelling.h"
#include "speech/japanese/reading/SpokenWords.h"

namespace {

bool IsSmallKana(char32_t c) {
  return std::u32string_view(U"ャュョァィゥェォヮ").find(c) !=
         std::u32string_view::npos;
}

std::vector<std::u32string> Morae(std::u32string_view kana) {
  std::vector<std::u32string> morae;
  for (char32_t c : kana) {
    if (c == U' ') continue;
    // A small kana joins the kana before it, so ジョ is one mora; at the very start there is nothing
    // to join and it stands alone.
    if (IsSmallKana(c) && !morae.empty()) {
      morae.back() += c;
    } else {
      morae.emplace_back(1, c);
    }
  }
  return morae;
}

// Only the last kana counts, so the small ones are listed too: シャ ends in ャ, and a イ after it
// joins its syllable.
bool EndsInAEO(const std::u32string& mora) {
  static constexpr std::u32string_view kAEO =
      U"アカガサザタダナハバパマヤラワャァ"
      U"エケゲセゼテデネヘベペメレェ"
      U"オコゴソゾトドノホボポモヨロョォ";
  return !mora.empty() && kAEO.find(mora.back()) != kAEO.npos;
}

// Whether the mora at `i` belongs to the syllable of the mora before it.
bool IsDependent(const std::vector<std::u32string>& morae, std::size_t i) {
  if (i == 0) return false;
  const std::u32string& mora = morae[i];
  if (mora == U"ー" || mora == U"ン" || mora == U"ッ") return true;
  return mora == U"イ" && EndsInAEO(morae[i - 1]) && !IsDependent(morae, i - 1);
}

// The first mora of the syllable that holds mora `i`.
std::size_t SyllableStart(const std::vector<std::u32string>& morae,
                          std::size_t i) {
  while (i > 0 && IsDependent(morae, i)) --i;
  return i;
}

std::u32string WithoutSpaces(std::u32string_view kana) {
  std::u32string out(kana);
  std::erase(out, U' ');
  return out;
}

}  // namespace

int LoanwordNucleus(std::u32string_view kana) {
  const std::vector<std::u32string> morae = Morae(kana);
  const std::size_t size = morae.size();
  if (size == 0) return 0;
  if (size <= 2) return 1;
  // サブバージョン has six morae, so index 3 (ー) is the antepenultimate; its syllable starts at バ, index
  // 2, which gives nucleus 3.
  std::size_t start = SyllableStart(morae, size - 3);
  // The syllable is the penultimate one and heavy: the word ends in it and
  // one light syllable.
  const bool heavyPenultimate = size - 3 == start &&
                                IsDependent(morae, size - 2) &&
                                !IsDependent(morae, size - 1);
  // フォーマット: マ at index 2 starts the heavy マッ before ト, so the nucleus moves back to フォ. ルート has no
  // earlier syllable and keeps 1.
  if (heavyPenultimate && start > 0) start = SyllableStart(morae, start - 1);
  return static_cast<int>(start) + 1;
}

int SpelledNucleus(std::u32string_view letters) {
  std::size_t before = 0;  // morae before the last letter
  std::size_t count = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (!IsAsciiLetter(letters[i])) continue;
    ++count;
    if (i + 1 < letters.size())
      before += Morae(SpellLatin(letters.substr(i, 1))).size();
  }
  return count <= 1 ? static_cast<int>(count) : static_cast<int>(before) + 1;
}

std::string RuleAccentFeature(std::u32string_view word,
                              std::u32string_view kana) {
  const std::u32string said = WithoutSpaces(kana);
  if (said.empty()) return {};
  const bool spelled = said == WithoutSpaces(SpellLatin(word));
  const int nucleus = spelled ? SpelledNucleus(word) : LoanwordNucleus(said);
  const std::string pron = utf8::utf32to8(said);
  // The reading fills both field 7 and field 8, the accent is field 9 and the chain rule field 10,
  // the positions that WithSpelledAccent and the dictionary lookup also count on.
  return "名詞,固有名詞,一般,*,*,*,*," + pron + "," + pron + "," +
         std::to_string(nucleus) + "/" + std::to_string(Morae(said).size()) +
         "," + std::string(kOwnPhraseRule);
}

std::string WithSpelledAccent(std::u32string_view word,
                              std::u32string_view kana, std::string feature) {
  const std::vector<std::string_view> fields = SplitFeatureFields(feature);
  if (fields.size() < 11 || !fields[9].starts_with("0/") || word.size() < 2 ||
      WithoutSpaces(kana) != WithoutSpaces(SpellLatin(word))) {
    return feature;
  }
  // The fields are views into `feature`, so the pointer difference is the offset of the accent.
  // One character, the 0, is replaced and the mora count stays: 0/4 becomes 3/4 for オーエス.
  const std::size_t at =
      static_cast<std::size_t>(fields[9].data() - feature.data());
  return feature.replace(at, 1, std::to_string(SpelledNucleus(word)));
}
