/*
 * Counts the code points outside a fixed set, so ッ, ン and ー each count as one.
 */
#include "speech/japanese/reading/SpokenWords.h"

#include <algorithm>

int CountMorae(std::u32string_view kana) {
  static constexpr std::u32string_view kSmall =
      U"ャュョァィゥェォヮゃゅょぁぃぅぇぉゎ’";
  return static_cast<int>(std::count_if(
      kana.begin(), kana.end(),
      [](char32_t c) { return kSmall.find(c) == std::u32string_view::npos; }));
}
