// SplitForReading: pieces of a text to read one after another.

#include <algorithm>
#include <cstdint>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/text/TextReading.h"

namespace {

bool IsSentenceEnd(char16_t c) {
  return c == u'。' || c == u'！' || c == u'？' || c == u'!' || c == u'?' ||
         c == u'．' || c == u'｡' || c == u'\n' || c == u'\r' ||
         c == u'\u2028' || c == u'\u2029';
}

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\u00A0';
}

// What may follow a sentence end in the same piece: more marks, closing
// brackets and quotes, and spaces.
bool IsTrailer(char16_t c) {
  static constexpr std::u16string_view kClosing = u"」』）)】〕〉》］]\"'”’";
  return IsSentenceEnd(c) || IsSpace(c) || kClosing.find(c) != kClosing.npos;
}

bool IsClauseMark(char16_t c) {
  return c == u'、' || c == u',' || c == u'，' || c == u'､';
}

// Marks that belong to the code point before them.
bool Joins(char16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A ||
         c == kZeroWidthJoiner || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFF9E ||
         c == 0xFF9F;
}

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x309F; }

// Kanji (with 々) and katakana: what a content word starts with.
bool StartsContentWord(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         c == u'々' || (c >= 0x30A1 && c <= 0x30FA);
}

// Between a particle or ending in hiragana and a word in kanji or katakana:
// most often a phrase boundary (ある所に|大きな桃の|木), save after the
// honorific prefixes お and ご.
bool IsPhraseBoundary(char16_t before, char16_t after) {
  return IsHiragana(before) && before != u'お' && before != u'ご' &&
         StartsContentWord(after);
}

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z');
}

// How good a cut between text[p - 1] and text[p] is: 0 never (inside a
// surrogate pair), 1 only when nothing better is near (it splits a
// character from its marks), then any boundary, a boundary outside a number
// or Latin word, a phrase boundary or after a space, after a clause mark.
int CutQuality(std::u16string_view text, std::size_t p) {
  const char16_t before = text[p - 1];
  const char16_t after = text[p];
  if (IsHighSurrogate(before) && IsLowSurrogate(after)) return 0;
  if (Joins(after) || before == kZeroWidthJoiner ||
      (before == 0xDB40 && after >= 0xDD00 && after <= 0xDDEF)) {
    return 1;  // variation selectors and joiners
  }
  if (IsClauseMark(before)) return 5;
  if ((IsSpace(before) && !IsSpace(after)) || IsPhraseBoundary(before, after))
    return 4;
  if (!(IsAsciiAlnum(before) && IsAsciiAlnum(after)) && before != u'.' &&
      after != u'.' && before != u',' && after != u',') {
    return 3;
  }
  return 2;
}

// How good a cut at `p` is when the reading tells where it may cut: never
// where it may not, else after a clause mark or a space, else as good as
// the reading says.
int CutQuality(std::u16string_view text, std::size_t p,
               const std::vector<std::uint8_t>& cuts) {
  const int quality = cuts[p] & kCutQualityBits;
  if (quality == 0) return 0;
  if (IsClauseMark(text[p - 1])) return 5;
  if (IsSpace(text[p - 1]) && !IsSpace(text[p])) return 4;
  return quality;
}

}  // namespace

std::vector<std::u16string_view> SplitForReading(
    std::u16string_view text, std::size_t maxUnits,
    const std::vector<std::uint8_t>* cuts) {
  if (cuts && cuts->size() != text.size() + 1) cuts = nullptr;
  std::vector<std::u16string_view> pieces;
  maxUnits = std::max<std::size_t>(maxUnits, 2);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t limit = std::min(text.size(), start + maxUnits);
    std::size_t cut = 0;
    bool ended = false;  // a sentence end has been passed
    std::size_t best = 0;
    int bestQuality = 0;
    std::size_t early = 0;  // the best cut in the first half
    int earlyQuality = 0;
    for (std::size_t p = start + 1; p <= limit; ++p) {
      if (p == text.size()) {
        cut = p;
        break;
      }
      const int quality =
          cuts ? CutQuality(text, p, *cuts) : CutQuality(text, p);
      // A ? or ! with a letter or digit right after it is inside an address
      // (https://example.jp/?id=3), not at a sentence end; where the reading
      // tells, a sentence end counts only where it may cut (not the ． of
      // １７０．５).
      const bool inAddress =
          (text[p - 1] == u'?' || text[p - 1] == u'!') && IsAsciiAlnum(text[p]);
      ended =
          ended || (IsSentenceEnd(text[p - 1]) && !inAddress && quality > 0);
      if (ended && !IsTrailer(text[p]) && quality > 0) {
        cut = p;
        break;
      }
      // Cuts in the second half of the window keep every piece long, so
      // nothing is scanned more than twice.
      if (p - start >= maxUnits / 2) {
        if (quality > 0 && quality >= bestQuality) {
          best = p;
          bestQuality = quality;
        }
      } else if (quality > 0 && quality >= earlyQuality) {
        early = p;
        earlyQuality = quality;
      }
    }
    // A unit that reaches past the second half is left whole for the next
    // piece; one longer than a piece is cut at the limit.
    if (cut == 0) cut = best > start ? best : early > start ? early : limit;
    if (cut < text.size() && IsHighSurrogate(text[cut - 1]) &&
        IsLowSurrogate(text[cut]) && cut - 1 > start) {
      --cut;  // never split a pair
    }
    pieces.push_back(text.substr(start, cut - start));
    start = cut;
  }
  return pieces;
}
