#include "speech/japanese/reading/KanaRules.h"

#include <algorithm>

namespace {

constexpr char32_t kSokuon = U'ッ';
constexpr char32_t kHatsuon = U'ン';
constexpr char32_t kLongVowel = U'ー';
constexpr char32_t kRepeat = U'ヽ';
constexpr char32_t kRepeatVoiced = U'ヾ';

bool IsKatakanaLetter(char32_t c) { return c >= U'ァ' && c <= U'ヺ'; }

bool IsSmallVowel(char32_t c) {
  return c == U'ァ' || c == U'ィ' || c == U'ゥ' || c == U'ェ' || c == U'ォ';
}

bool IsSmallY(char32_t c) { return c == U'ャ' || c == U'ュ' || c == U'ョ'; }

// A kana that starts a mora of its own: not small, not ッ, ン or ー.
bool IsFullMora(char32_t c) {
  return IsKatakanaLetter(c) && !IsSmallVowel(c) && !IsSmallY(c) &&
         c != kSokuon && c != kHatsuon && c != U'ヮ' && c != U'ヵ' &&
         c != U'ヶ';
}

// The vowel a katakana letter ends in: 'a', 'i', 'u', 'e', 'o', or 0 for
// ッ and ン. Covers the letters left after Normalise.
char VowelOf(char32_t c) {
  static constexpr std::u32string_view kA =
      U"ァアカガサザタダナハバパマャヤラワ";
  static constexpr std::u32string_view kI = U"ィイキギシジチヂニヒビピミリ";
  static constexpr std::u32string_view kU =
      U"ゥウクグスズツヅヌフブプムュユルヴ";
  static constexpr std::u32string_view kE = U"ェエケゲセゼテデネヘベペメレ";
  static constexpr std::u32string_view kO = U"ォオコゴソゾトドノホボポモョヨロ";
  if (kA.find(c) != kA.npos) return 'a';
  if (kI.find(c) != kI.npos) return 'i';
  if (kU.find(c) != kU.npos) return 'u';
  if (kE.find(c) != kE.npos) return 'e';
  if (kO.find(c) != kO.npos) return 'o';
  return 0;
}

// The kana that a small vowel may follow, as espeak-ng 1.51 reads them
// (measured: every other pair reads as "Japanese letter").
bool SmallVowelFits(char32_t small, char32_t before) {
  std::u32string_view fits;
  switch (small) {
    case U'ァ':
      fits = U"アカガクグサザタダツナハバパフマヤラワヴ";
      break;
    case U'ィ':
      fits = U"イウキギクグシジチヂツテデニヒビピフミリヴ";
      break;
    case U'ゥ':
      fits = U"ウクグスズツヅトドヌフブプムユルヴ";
      break;
    case U'ェ':
      fits = U"イウエクグケゲシジセゼチツテデネフヘベペメレヴ";
      break;
    default:  // ォ
      fits = U"ウオクグコゴソゾツトドノフホボポモヨロヴ";
      break;
  }
  return fits.find(before) != fits.npos;
}

// The plain vowel kana for a vowel letter.
char32_t VowelKana(char vowel) {
  switch (vowel) {
    case 'a':
      return U'ア';
    case 'i':
      return U'イ';
    case 'u':
      return U'ウ';
    case 'e':
      return U'エ';
    default:
      return U'オ';
  }
}

// Kana whose mora is a bare vowel or semivowel: a ー after one of them is
// where espeak-ng's long-vowel spelling goes wrong.
bool IsBareVowelKana(char32_t c) {
  static constexpr std::u32string_view kBare = U"アイウエオヴヤユヨワ";
  return kBare.find(c) != kBare.npos;
}

bool IsPlainVowelKana(char32_t c) {
  static constexpr std::u32string_view kPlain = U"アイウエオヴ";
  return kPlain.find(c) != kPlain.npos;
}

// The voiced form of a katakana letter (カ → ガ), or the letter itself.
char32_t Voiced(char32_t c) {
  static constexpr std::u32string_view kVoiceable =
      U"カキクケコサシスセソタチツテトハヒフヘホ";
  if (kVoiceable.find(c) != kVoiceable.npos) return c + 1;
  if (c == U'ウ') return U'ブ';
  return c;
}

// Rewrites rare and obsolete kana to the letters espeak-ng knows, appending
// to `out`. Iteration marks stay for the rules below.
void Normalise(char32_t c, std::u32string& out) {
  if (c >= U'ぁ' && c <= U'ゖ') c += 0x60;  // hiragana → katakana
  if (c == U'ゝ' || c == U'ゞ') c += 0x60;
  if (!out.empty() && out.back() == U'ヴ') {
    // espeak-ng stumbles over ヴ after a u-mora or ッ: say it as ブ's row,
    // as many Japanese speakers do (ヴァ バ, ヴィ ビ, ヴュ ビュ).
    static constexpr std::u32string_view kSmall = U"ァィゥェォ";
    static constexpr std::u32string_view kFull = U"バビブベボ";
    if (const std::size_t i = kSmall.find(c); i != kSmall.npos) {
      out.back() = kFull[i];
      return;
    }
    out.back() = U'ブ';
    if (c == U'ャ' || c == U'ュ' || c == U'ョ') out.back() = U'ビ';
  }
  switch (c) {
    case U'ヰ':
      out += U'イ';
      return;
    case U'ヱ':
      out += U'エ';
      return;
    case U'ヲ':
      out += U'オ';
      return;
    case U'ヮ':
      out += U'ワ';
      return;
    case U'ヵ':
      out += U'カ';
      return;
    case U'ヶ':
      out += U'ケ';
      return;
    case U'ヷ':
      out += U'バ';
      return;
    case U'ヸ':
      out += U'ビ';
      return;
    case U'ヹ':
      out += U'ベ';
      return;
    case U'ヺ':
      out += U'ボ';
      return;
    case U'ゟ':
      out += U"ヨリ";
      return;
    case U'ヿ':
      out += U"コト";
      return;
    default:
      break;
  }
  if (c >= 0x31F0 && c <= 0x31FF) {  // small katakana for Ainu
    static constexpr std::u32string_view kFull =
        U"クシストヌハヒフヘホムラリルレロ";
    out += kFull[c - 0x31F0];
    return;
  }
  out += c;
}

}  // namespace

bool IsKana(char32_t c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F) ||
         (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) ||
         (c >= 0x31F0 && c <= 0x31FF);
}

char32_t ToKatakana(char32_t c) {
  if ((c >= U'ぁ' && c <= U'ゖ') || c == U'ゝ' || c == U'ゞ') return c + 0x60;
  return c;
}

std::u32string MakeSpeakableKana(std::u32string_view word) {
  std::u32string normal;
  normal.reserve(word.size());
  for (char32_t c : word) {
    if (IsKana(c)) Normalise(c, normal);
  }
  if (!normal.empty() && normal.back() == U'ヴ') normal.back() = U'ブ';

  std::u32string out;
  std::u32string vowels;  // the vowel each letter of `out` ends in
  out.reserve(normal.size());
  vowels.reserve(normal.size());
  auto push = [&](char32_t c, char vowel) {
    out += c;
    vowels += static_cast<char32_t>(vowel);
  };
  // A plain vowel that repeats the vowel before it (カア) is heard as a
  // long vowel: espeak-ng can neither lengthen it again nor combine it.
  auto lastIsLongVowel = [&] {
    const std::size_t n = out.size();
    return n >= 2 && IsPlainVowelKana(out[n - 1]) &&
           (out[n - 2] == kSokuon ||
            static_cast<char>(vowels[n - 2]) == VowelOf(out[n - 1]));
  };
  auto appendLongVowel = [&] {
    const char32_t last = out.empty() ? 0 : out.back();
    if (out.empty() || last == kLongVowel || last == kSokuon ||
        last == kHatsuon) {
      return;  // nothing to lengthen
    }
    const char vowel = static_cast<char>(vowels.back());
    const std::size_t n = out.size();
    const bool afterSokuon = n >= 2 && out[n - 2] == kSokuon;
    if (lastIsLongVowel() || (IsBareVowelKana(last) && afterSokuon)) {
      push(VowelKana(vowel), vowel);  // アアー → アアア
    } else {
      push(kLongVowel, vowel);
    }
  };
  for (char32_t c : normal) {
    const char32_t last = out.empty() ? 0 : out.back();
    if (c == kRepeat || c == kRepeatVoiced) {
      if (IsFullMora(last)) {
        const char32_t again = c == kRepeat ? last : Voiced(last);
        push(again, VowelOf(again));
      }
    } else if (c == kLongVowel) {
      appendLongVowel();
    } else if (IsSmallVowel(c)) {
      if (!out.empty() && VowelOf(c) == static_cast<char>(vowels.back()) &&
          last != kSokuon && last != kHatsuon) {
        appendLongVowel();  // カァ is カー
      } else if (SmallVowelFits(c, last) && !lastIsLongVowel()) {
        push(c, VowelOf(c));
      } else {
        push(c + 1, VowelOf(c));  // the full-size vowel
      }
    } else if (IsSmallY(c)) {
      push(IsFullMora(last) ? c : c + 1, VowelOf(c));
    } else if (c == kSokuon || c == kHatsuon) {
      push(c, 0);
    } else if (IsKatakanaLetter(c)) {
      push(c, VowelOf(c));
    }
  }
  // ッ only before a consonant: before a vowel, ン, ッ or a small kana
  // espeak-ng spells the whole word letter by letter.
  static constexpr std::u32string_view kNoGemination =
      U"アイウエオヤユヨワァィゥェォャュョンッ";
  std::u32string speakable;
  speakable.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == kSokuon && i + 1 < out.size() &&
        kNoGemination.find(out[i + 1]) != kNoGemination.npos) {
      continue;
    }
    speakable += out[i];
  }
  return speakable;
}

std::vector<std::u32string> CutLongWord(std::u32string_view word,
                                        std::size_t maxLength) {
  std::vector<std::u32string> pieces;
  maxLength = std::max<std::size_t>(maxLength, 1);
  std::size_t start = 0;
  while (word.size() - start > maxLength) {
    std::size_t cut = start + maxLength;
    while (cut > start + 1 && !IsFullMora(word[cut])) --cut;
    if (cut == start + 1 && !IsFullMora(word[cut])) cut = start + maxLength;
    pieces.emplace_back(word.substr(start, cut - start));
    start = cut;
  }
  if (start < word.size()) pieces.emplace_back(word.substr(start));
  return pieces;
}
