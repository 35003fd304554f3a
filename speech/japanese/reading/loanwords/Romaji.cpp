/*
 * Turns romaji into katakana in one pass from left to right over a lower-case copy. At each
 * position it tries a bare vowel, then a syllabic n, then a doubled consonant, and last the
 * syllable table. Each branch appends kana and moves the index forward, so the loop ends. One
 * position that fits nothing rejects the whole word, which is how callers tell romaji from other
 * Latin words.
 */
#include "speech/japanese/reading/loanwords/Romaji.h"

#include <array>

namespace {

// One row of the table: the letters to match at the current position and the kana they add. Two
// spellings may share kana, as shi and si both give シ.
struct Syllable {
  std::u32string_view romaji;
  std::u32string_view kana;
};

// Longest spellings first, so that "sha" wins over "sa".
constexpr std::array<Syllable, 117> kSyllables = {{
    {U"kya", U"キャ"}, {U"kyu", U"キュ"}, {U"kyo", U"キョ"}, {U"gya", U"ギャ"},
    {U"gyu", U"ギュ"}, {U"gyo", U"ギョ"}, {U"sha", U"シャ"}, {U"shi", U"シ"},
    {U"shu", U"シュ"}, {U"she", U"シェ"}, {U"sho", U"ショ"}, {U"sya", U"シャ"},
    {U"syu", U"シュ"}, {U"syo", U"ショ"}, {U"cha", U"チャ"}, {U"chi", U"チ"},
    {U"chu", U"チュ"}, {U"che", U"チェ"}, {U"cho", U"チョ"}, {U"tya", U"チャ"},
    {U"tyu", U"チュ"}, {U"tyo", U"チョ"}, {U"tsu", U"ツ"},   {U"nya", U"ニャ"},
    {U"nyu", U"ニュ"}, {U"nyo", U"ニョ"}, {U"hya", U"ヒャ"}, {U"hyu", U"ヒュ"},
    {U"hyo", U"ヒョ"}, {U"bya", U"ビャ"}, {U"byu", U"ビュ"}, {U"byo", U"ビョ"},
    {U"pya", U"ピャ"}, {U"pyu", U"ピュ"}, {U"pyo", U"ピョ"}, {U"mya", U"ミャ"},
    {U"myu", U"ミュ"}, {U"myo", U"ミョ"}, {U"rya", U"リャ"}, {U"ryu", U"リュ"},
    {U"ryo", U"リョ"}, {U"zya", U"ジャ"}, {U"zyu", U"ジュ"}, {U"zyo", U"ジョ"},
    {U"ja", U"ジャ"},  {U"ji", U"ジ"},    {U"ju", U"ジュ"},  {U"je", U"ジェ"},
    {U"jo", U"ジョ"},  {U"fa", U"ファ"},  {U"fi", U"フィ"},  {U"fu", U"フ"},
    {U"fe", U"フェ"},  {U"fo", U"フォ"},  {U"ka", U"カ"},    {U"ki", U"キ"},
    {U"ku", U"ク"},    {U"ke", U"ケ"},    {U"ko", U"コ"},    {U"ga", U"ガ"},
    {U"gi", U"ギ"},    {U"gu", U"グ"},    {U"ge", U"ゲ"},    {U"go", U"ゴ"},
    {U"sa", U"サ"},    {U"si", U"シ"},    {U"su", U"ス"},    {U"se", U"セ"},
    {U"so", U"ソ"},    {U"za", U"ザ"},    {U"zi", U"ジ"},    {U"zu", U"ズ"},
    {U"ze", U"ゼ"},    {U"zo", U"ゾ"},    {U"ta", U"タ"},    {U"ti", U"チ"},
    {U"tu", U"ツ"},    {U"te", U"テ"},    {U"to", U"ト"},    {U"da", U"ダ"},
    {U"de", U"デ"},    {U"do", U"ド"},    {U"na", U"ナ"},    {U"ni", U"ニ"},
    {U"nu", U"ヌ"},    {U"ne", U"ネ"},    {U"no", U"ノ"},    {U"ha", U"ハ"},
    {U"hi", U"ヒ"},    {U"hu", U"フ"},    {U"he", U"ヘ"},    {U"ho", U"ホ"},
    {U"ba", U"バ"},    {U"bi", U"ビ"},    {U"bu", U"ブ"},    {U"be", U"ベ"},
    {U"bo", U"ボ"},    {U"pa", U"パ"},    {U"pi", U"ピ"},    {U"pu", U"プ"},
    {U"pe", U"ペ"},    {U"po", U"ポ"},    {U"ma", U"マ"},    {U"mi", U"ミ"},
    {U"mu", U"ム"},    {U"me", U"メ"},    {U"mo", U"モ"},    {U"ya", U"ヤ"},
    {U"yu", U"ユ"},    {U"yo", U"ヨ"},    {U"ra", U"ラ"},    {U"ri", U"リ"},
    {U"ru", U"ル"},    {U"re", U"レ"},    {U"ro", U"ロ"},    {U"wa", U"ワ"},
    {U"wo", U"ヲ"},
}};

// The index of a letter here is also its index in kVowelKana, so both must keep the same order: e
// is 3 in each, giving エ.
constexpr std::u32string_view kVowels = U"aiueo";
constexpr std::array<std::u32string_view, 5> kVowelKana = {U"ア", U"イ", U"ウ",
                                                           U"エ", U"オ"};

}  // namespace

std::u32string KatakanaFromRomaji(std::u32string_view word) {
  std::u32string lower(word);
  // Just A to Z are lowered; a hyphen or an accented letter stays as it is and later finds no
  // syllable.
  for (char32_t& c : lower) {
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
  }
  std::u32string kana;
  std::size_t i = 0;
  while (i < lower.size()) {
    const std::u32string_view rest = std::u32string_view(lower).substr(i);
    const char32_t c = rest[0];
    // The table takes a consonant together with its vowel, so a vowel met here starts the word or
    // follows another vowel.
    if (const std::size_t v = kVowels.find(c); v != kVowels.npos) {
      // ou and oo are the long o (Tokyo written toukyou or tookyoo).
      const bool longO = (c == U'u' || c == U'o') && !kana.empty() && i > 0 &&
                         lower[i - 1] == U'o';
      // toukyou: to gives ト, the u after o gives ー, then kyo and u give キョー. The two i of kawaii
      // are no long o and stay イイ.
      kana += longO ? U"ー" : kVowelKana[v];
      ++i;
      continue;
    }
    // Before a vowel or y the n belongs to a syllable of the table, as in na or nya. In shinkansen
    // it stands before k, before s and at the end, and is ン each time.
    if (c == U'n' &&
        (rest.size() == 1 ||
         (kVowels.find(rest[1]) == kVowels.npos && rest[1] != U'y'))) {
      kana += U'ン';
      i += rest.size() > 1 && rest[1] == U'n' ? 2 : 1;
      continue;
    }
    // kk, tt, tch, ss, pp: ッ
    if (rest.size() > 1 && c != U'n' &&
        (rest[1] == c || (c == U't' && rest.substr(1, 2) == U"ch"))) {
      kana += U'ッ';
      // Just the first consonant is consumed; the second still has to begin a syllable. kitte
      // gives キ, ッ, テ, and matcha gives マ, ッ, チャ.
      ++i;
      continue;
    }
    bool matched = false;
    for (const Syllable& s : kSyllables) {
      if (rest.starts_with(s.romaji)) {
        kana += s.kana;
        i += s.romaji.size();
        matched = true;
        break;
      }
    }
    // The kana gathered so far are dropped: hello gets as far as ヘッ and fails at lo.
    if (!matched) return {};
  }
  return kana;
}
