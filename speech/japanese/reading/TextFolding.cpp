#include "speech/japanese/reading/TextFolding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "speech/japanese/reading/NumberReading.h"
#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/loanwords/Romaji.h"

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool IsLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Code points that only change how a text looks, never how it is read.
bool IsInvisible(char32_t c) {
  return c == 0xAD || (c >= 0x0300 && c <= 0x036F) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xE0000 && c <= 0xE01EF);
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Half-width katakana U+FF61-U+FF9D as full-width letters and marks.
constexpr std::u32string_view kHalfWidth =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
    U"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

// Latin-1 letters U+00C0-U+00FF without their accents ("" keeps the sign).
constexpr std::array<std::u32string_view, 64> kLatin1 = {
    U"A", U"A", U"A", U"A", U"A", U"A",  U"AE", U"C",  U"E",  U"E",  U"E",
    U"E", U"I", U"I", U"I", U"I", U"D",  U"N",  U"O",  U"O",  U"O",  U"O",
    U"O", U"",  U"O", U"U", U"U", U"U",  U"U",  U"Y",  U"TH", U"ss", U"a",
    U"a", U"a", U"a", U"a", U"a", U"ae", U"c",  U"e",  U"e",  U"e",  U"e",
    U"i", U"i", U"i", U"i", U"d", U"n",  U"o",  U"o",  U"o",  U"o",  U"o",
    U"",  U"o", U"u", U"u", U"u", U"u",  U"y",  U"th", U"y"};

void Fold(char32_t c, std::u32string& out);

bool IsVoicingMark(char32_t c) {
  return c == 0x3099 || c == 0x309B || c == 0xFF9E;
}
bool IsSemiVoicingMark(char32_t c) {
  return c == 0x309A || c == 0x309C || c == 0xFF9F;
}

// Puts a voicing mark on the kana before it where the composed letter
// exists (カ + ゛ → ガ); otherwise the mark is dropped.
void Compose(std::u32string& out, bool semi) {
  if (out.empty()) return;
  char32_t& last = out.back();
  static constexpr std::u32string_view kVoiceable =
      U"かきくけこさしすせそたちつてとはひふへほ"
      U"カキクケコサシスセソタチツテトハヒフヘホ";
  static constexpr std::u32string_view kSemi = U"はひふへほハヒフヘホ";
  if (semi) {
    if (kSemi.find(last) != kSemi.npos) last += 2;
  } else if (kVoiceable.find(last) != kVoiceable.npos) {
    last += 1;
  } else if (last == U'う') {
    last = U'ゔ';
  } else if (last == U'ウ') {
    last = U'ヴ';
  }
}

// Letters that need no folding, by far the most common: the check keeps
// Unicode's tables out of the loop for ordinary text.
bool IsCommonScriptRange(char32_t c) {
  return c < 0xA0 || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3);
}

// Marks that stand for words of their own, said as Japanese says them
// (㈱ カブシキガイシャ, the 上 and 下 of a two-volume book ジョー, ゲ).
std::u32string_view SaidAs(char32_t c) {
  switch (c) {
    case U'㈱':
    case U'㊑':
      return U"株式会社";
    case U'㈲':
    case U'㊒':
      return U"有限会社";
    case U'㈳':
    case U'㊓':
      return U"社団法人";
    case U'㈶':
    case U'㊔':
      return U"財団法人";
    case U'㈴':
      return U"合名会社";
    case U'㈾':
      return U"合資会社";
    case U'㈹':
      return U"代表";
    case U'㊤':
      return U"ジョー";
    case U'㊥':
      return U"チュー";
    case U'㊦':
      return U"ゲ";
    case U'㊧':
      return U"ヒダリ";
    case U'㊨':
      return U"ミギ";
    // Latin letters whose marks Unicode does not take apart.
    case U'Ł':
      return U"L";
    case U'ł':
      return U"l";
    case U'Đ':
      return U"D";
    case U'đ':
      return U"d";
    case U'Ħ':
      return U"H";
    case U'ħ':
      return U"h";
    case U'ı':
      return U"i";
    case U'Œ':
      return U"OE";
    case U'œ':
      return U"oe";
    case U'ƒ':
      return U"f";
    default:
      return {};
  }
}

// A historic kana letter as the kana of today (𛀂 ア, 𛅐 ヰ, 𛀁
// イェ).
std::u32string HistoricKana(char32_t c) {
  const std::u32string sound = HistoricKanaSound(c);
  if (sound.empty()) return {};
  // Sounds that romaji no longer writes.
  if (sound == U"WI") return U"ヰ";
  if (sound == U"WE") return U"ヱ";
  if (sound == U"YE") return U"イェ";
  if (sound == U"YI") return U"イ";
  if (sound == U"WU") return U"ウ";
  return KatakanaFromRomaji(sound);
}

void Fold(char32_t c, std::u32string& out) {
  if (IsLineBreak(c)) {
    out += U'\n';
  } else if (IsSpace(c) || IsControl(c)) {
    out += U' ';
  } else if (c == 0x200D && !out.empty() &&
             (out.back() >= 0x1F000 ||
              (out.back() >= 0x2600 && out.back() <= 0x27BF))) {
    out += c;  // joins the emoji of a sequence (👨‍👩‍👧)
  } else if (IsInvisible(c)) {
    // dropped
  } else if (c >= 0xFF01 && c <= 0xFF5E) {
    out += c - 0xFEE0;
  } else if (c >= 0xFF61 && c <= 0xFF9D) {
    out += kHalfWidth[c - 0xFF61];
  } else if (IsVoicingMark(c) || IsSemiVoicingMark(c)) {
    Compose(out, IsSemiVoicingMark(c));
  } else if (c >= 0xC0 && c <= 0xFF) {
    const std::u32string_view plain = kLatin1[c - 0xC0];
    if (plain.empty()) {
      out += c;
    } else {
      out += plain;
    }
  } else if (c == 0x2010 || c == 0x2011 || c == 0x2012 || c == 0x2212 ||
             c == 0xFE63) {
    out += U'-';
  } else if (c == 0xFFE0 || c == 0xFFE1 || c == 0xFFE5 || c == 0xFFE6) {
    static constexpr std::u32string_view kSigns = U"¢£¥₩";
    out += kSigns[c == 0xFFE0 ? 0 : c == 0xFFE1 ? 1 : c == 0xFFE5 ? 2 : 3];
  } else if (IsCommonScriptRange(c)) {
    out += c;
  } else if (const std::u32string_view said = SaidAs(c); !said.empty()) {
    out += said;
  } else if (const std::u32string kana = HistoricKana(c); !kana.empty()) {
    out += kana;  // hentaigana 𛀂 ア
  } else if (const int digit = DecimalDigitValue(c); digit >= 0) {
    out += static_cast<char32_t>(U'0' + digit);  // ٣ ३ 𝟑
  } else if (const std::u32string plain = PlainForm(c); !plain.empty()) {
    // ㌔ キロ, 𝐇 H, ½ 1⁄2 (after a digit, apart from it: 1½).
    if (plain.find(U'\u2044') != plain.npos && !out.empty() &&
        out.back() >= U'0' && out.back() <= U'9') {
      out += U' ';
    }
    const bool number = plain.find_first_not_of(U"0123456789") == plain.npos;
    if (number) out += U' ';  // ㉑ and ⓫ as numbers of their own
    for (char32_t part : plain) Fold(part, out);
    if (number) out += U' ';
  } else if (const std::optional<long long> value = WholeNumberValue(c);
             value && !IsKanjiNumeral(c)) {
    out += U' ';  // ❺ 5, 〥 5
    for (char d : std::to_string(*value)) out += static_cast<char32_t>(d);
    out += U' ';
  } else {
    out += c;
  }
}

// A run of Roman numerals from `i` (Ⅻ, ⅩⅣ) as its value in digits;
// returns where the run ends.
std::size_t FoldRomanNumerals(std::u16string_view text, std::size_t i,
                              std::u32string& out) {
  std::size_t end = i;
  long total = 0;
  int previous = 0;
  while (end < text.size() && RomanNumeralValue(text[end]) > 0) {
    const int value = RomanNumeralValue(text[end]);
    // IV: a smaller value before a greater one is taken away from it.
    total += previous < value ? value - 2 * previous : value;
    previous = value;
    ++end;
  }
  for (char d : std::to_string(total)) out += static_cast<char32_t>(d);
  return end;
}

bool IsDigitOrNumeral(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９') ||
         (IsKanjiNumeral(c) && c != U'〇');
}

bool IsKanaOrKanji(char32_t c) {
  return (c >= 0x3041 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

// 〇 alone or in a run of its own (〇〇様) is a placeholder, マル; beside
// other numerals (二〇二六) it is a zero. Two or more ○ right beside a
// word (○○県) are a placeholder too; else ○ decorates. Returns where the
// run ends.
std::size_t FoldCircleMarks(std::u16string_view text, std::size_t i,
                            std::u32string& out) {
  const char16_t mark = text[i];
  std::size_t end = i;
  while (end < text.size() && text[end] == mark) ++end;
  const char32_t before = out.empty() ? 0 : out.back();
  const char32_t after = end < text.size() ? text[end] : 0;
  const bool placeholder =
      mark == u'〇'
          ? !IsDigitOrNumeral(before) && !IsDigitOrNumeral(after)
          : end - i >= 2 && (IsKanaOrKanji(before) || IsKanaOrKanji(after));
  if (placeholder) {
    for (std::size_t k = i; k < end; ++k) out += U"マル";
  } else {
    for (std::size_t k = i; k < end; ++k) Fold(mark, out);
  }
  return end;
}

}  // namespace

std::u32string FoldForReading(std::u16string_view text,
                              std::vector<std::uint32_t>* sources) {
  std::u32string out;
  out.reserve(text.size());
  if (sources) sources->reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char16_t u = text[i];
    if (RomanNumeralValue(u) > 0) {
      i = FoldRomanNumerals(text, i, out);
    } else if (u == u'〇' || u == u'○') {
      i = FoldCircleMarks(text, i, out);
    } else if (SuperscriptDigit(u) >= 0) {
      out += U"の";  // 10⁶ ジューノ ロクジョー, m² エムノ ニジョー
      while (i < text.size() && SuperscriptDigit(text[i]) >= 0) {
        out += static_cast<char32_t>(U'0' + SuperscriptDigit(text[i++]));
      }
      out += U"乗";
    } else if (IsHighSurrogate(u)) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        const char32_t c = 0x10000 +
                           ((static_cast<char32_t>(u) - 0xD800) << 10) +
                           (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        Fold(c, out);
        ++i;
      }
      ++i;
    } else {
      if (!IsLowSurrogate(u)) Fold(u, out);
      ++i;
    }
    if (sources) sources->resize(out.size(), static_cast<std::uint32_t>(start));
  }
  return out;
}
