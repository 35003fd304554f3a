#include "speech/japanese/reading/LatinSpelling.h"

#include <array>

namespace {

constexpr std::array<std::u32string_view, 26> kLetterNames = {
    U"エー", U"ビー",   U"シー", U"ディー", U"イー",       U"エフ",
    U"ジー", U"エイチ", U"アイ", U"ジェー", U"ケー",       U"エル",
    U"エム", U"エヌ",   U"オー", U"ピー",   U"キュー",     U"アール",
    U"エス", U"ティー", U"ユー", U"ブイ",   U"ダブリュー", U"エックス",
    U"ワイ", U"ゼット"};

constexpr std::u32string_view kVowelStart = U"アイウエオ";

}  // namespace

std::u32string SpellLatin(std::u32string_view letters) {
  std::u32string kana;
  for (char32_t c : letters) {
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
    if (c < U'A' || c > U'Z') continue;
    const std::u32string_view name = kLetterNames[c - U'A'];
    // A name starting with a vowel is a word of its own: espeak-ng would
    // hear エー エー as one long vowel.
    if (!kana.empty() && kVowelStart.find(name[0]) != kVowelStart.npos) {
      kana += U' ';
    }
    kana += name;
  }
  return kana;
}
