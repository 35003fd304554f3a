/*
 * Decodes UTF-16 into code points and folds each one as it arrives, appending to a single output
 * string. Most cases look only at the current code point, but a voicing mark changes the letter
 * written last, and an emoji joiner is kept or dropped by what stands before it. The order of the
 * tests in Fold matters, since several of its ranges overlap.
 */
#include "speech/linux/reading/TextFolding.h"

#include <array>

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
  // The combining accents U+0300 to U+036F are among these, so "e" followed by U+0301 is left as a
  // plain "e".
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

// The combining, the spacing and the half-width form of the same mark.
bool IsVoicingMark(char32_t c) {
  return c == 0x3099 || c == 0x309B || c == 0xFF9E;
}
bool IsSemiVoicingMark(char32_t c) {
  return c == 0x309A || c == 0x309C || c == 0xFF9F;
}

// Puts a voicing mark on the kana before it where the composed letter
// exists (カ + ゛ → ガ); otherwise the mark is dropped.
void Compose(std::u32string& out, bool semi) {
  // A mark with no letter before it has nothing to change and is dropped.
  if (out.empty()) return;
  char32_t& last = out.back();
  static constexpr std::u32string_view kVoiceable =
      U"かきくけこさしすせそたちつてとはひふへほ"
      U"カキクケコサシスセソタチツテトハヒフヘホ";
  static constexpr std::u32string_view kSemi = U"はひふへほハヒフヘホ";
  if (semi) {
    // Unicode places は, ば and ぱ side by side (U+306F, U+3070, U+3071), so the semi-voiced letter
    // is two above the plain one and the voiced letter one above. This holds only for the letters
    // listed; ゔ and ヴ lie elsewhere and are set by name.
    if (kSemi.find(last) != kSemi.npos) last += 2;
  } else if (kVoiceable.find(last) != kVoiceable.npos) {
    last += 1;
  } else if (last == U'う') {
    last = U'ゔ';
  } else if (last == U'ウ') {
    last = U'ヴ';
  }
}

void Fold(char32_t c, std::u32string& out) {
  // Line breaks come first because most of them are control characters too and would end up as
  // spaces. In the same way the joiner U+200D must be tested before IsInvisible, whose range
  // contains it.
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
    // The full-width forms keep ASCII order at a fixed distance: Ａ is U+FF21, and 0xFF21 - 0xFEE0
    // = 0x41, "A".
    out += c - 0xFEE0;
  } else if (c >= 0xFF61 && c <= 0xFF9D) {
    out += kHalfWidth[c - 0xFF61];
  } else if (IsVoicingMark(c) || IsSemiVoicingMark(c)) {
    // Half-width ｶﾞ arrives as two code points: the first has already been written as カ, and the
    // mark now turns it into ガ.
    Compose(out, IsSemiVoicingMark(c));
  } else if (c >= 0xC0 && c <= 0xFF) {
    const std::u32string_view plain = kLatin1[c - 0xC0];
    // Only × and ÷ have an empty entry in the table; they are signs, not letters, and stay as they
    // are.
    if (plain.empty()) {
      out += c;
    } else {
      out += plain;
    }
  } else if (c >= 0x2460 && c <= 0x2473) {  // ① to ⑳
    // The spaces keep the number apart from digits beside it: "3①" gives "3 1 " and not "31". For
    // ⑫, n is 12, written as 12 / 10 = 1 and 12 % 10 = 2.
    out += U' ';
    const unsigned n = c - 0x2460 + 1;
    if (n >= 10) out += static_cast<char32_t>(U'0' + n / 10);
    out += static_cast<char32_t>(U'0' + n % 10);
    out += U' ';
  } else if (c == 0x2010 || c == 0x2011 || c == 0x2012 || c == 0x2212 ||
             c == 0xFE63) {
    out += U'-';
  } else if (c == 0xFFE0 || c == 0xFFE1 || c == 0xFFE5 || c == 0xFFE6) {
    static constexpr std::u32string_view kSigns = U"¢£¥₩";
    out += kSigns[c == 0xFFE0 ? 0 : c == 0xFFE1 ? 1 : c == 0xFFE5 ? 2 : 3];
  } else {
    out += c;
  }
}

}  // namespace

std::u32string FoldForReading(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (IsHighSurrogate(u)) {
      // A high surrogate without its partner is dropped alone; the unit after it is still read in
      // the next round. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        const char32_t c = 0x10000 +
                           ((static_cast<char32_t>(u) - 0xD800) << 10) +
                           (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        Fold(c, out);
        ++i;
      }
    } else if (!IsLowSurrogate(u)) {
      Fold(u, out);
    }
  }
  return out;
}
