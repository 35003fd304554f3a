/*
 * Answers questions about single code points from ICU's property, normalization, script and name
 * data, with some hand-set ranges on top. PlainForm chooses between NFKC and NFD by the
 * decomposition type, while UnreadableName sorts by ClassOf first and then narrows by script,
 * block or emoji property. The only state kept is the two normalizer pointers, fetched on first
 * use. ICU errors are not reported: they end as an empty result or a generic answer.
 */
#include "speech/japanese/reading/UnicodeForms.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <cmath>

namespace {

std::u32string Normalized(const UNormalizer2* form, char32_t c) {
  if (!form) return {};
  UChar source[2];
  int32_t length = 0;
  // Writes one unit, or a surrogate pair above U+FFFF, and moves `length` on. The macro checks no
  // bounds, so `source` must hold two units.
  U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(c));
  UChar result[64];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t size =
      unorm2_normalize(form, source, length, result, 64, &status);
  // A result longer than the buffer sets an overflow error, so it comes back empty and not cut
  // short.
  if (U_FAILURE(status)) return {};
  std::u32string out;
  // U16_NEXT moves `i` on by one or two units, so the loop has no step of its own.
  for (int32_t i = 0; i < size;) {
    UChar32 code;
    U16_NEXT(result, i, size, code);
    out += static_cast<char32_t>(code);
  }
  return out;
}

// The instance belongs to ICU and must not be closed. A failure is kept as null and not tried
// again; Normalized then gives an empty string.
const UNormalizer2* Nfkc() {
  static const UNormalizer2* form = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFKCInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
  }();
  return form;
}

const UNormalizer2* Nfd() {
  static const UNormalizer2* form = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFDInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
  }();
  return form;
}

// Forms that only change how a character looks.
bool OnlyChangesTheLook(int type) {
  // Canonical decompositions fall to the default: PlainForm takes those apart by NFD.
  switch (type) {
    case U_DT_CIRCLE:
    case U_DT_SQUARE:
    case U_DT_FONT:
    case U_DT_FRACTION:
    case U_DT_WIDE:
    case U_DT_NARROW:
    case U_DT_SMALL:
    case U_DT_VERTICAL:
    case U_DT_COMPAT:
    case U_DT_INITIAL:
    case U_DT_MEDIAL:
    case U_DT_FINAL:
    case U_DT_ISOLATED:
    case U_DT_SUPER:
    case U_DT_SUB:
      return true;
    default:
      return false;
  }
}

struct NamedScript {
  UScriptCode script;
  std::u32string_view name;
};

// Scripts by the names Japanese gives them.
constexpr NamedScript kScriptNames[] = {
    {USCRIPT_CYRILLIC, U"キリルモジ"},
    {USCRIPT_HANGUL, U"ハングル"},
    {USCRIPT_THAI, U"タイモジ"},
    {USCRIPT_ARABIC, U"アラビアモジ"},
    {USCRIPT_HEBREW, U"ヘブライモジ"},
    {USCRIPT_GREEK, U"ギリシャモジ"},
    {USCRIPT_ARMENIAN, U"アルメニアモジ"},
    {USCRIPT_GEORGIAN, U"ジョージアモジ"},
    {USCRIPT_DEVANAGARI, U"デーバナーガリーモジ"},
    {USCRIPT_BENGALI, U"ベンガルモジ"},
    {USCRIPT_GURMUKHI, U"グルムキーモジ"},
    {USCRIPT_GUJARATI, U"グジャラートモジ"},
    {USCRIPT_TAMIL, U"タミルモジ"},
    {USCRIPT_TELUGU, U"テルグモジ"},
    {USCRIPT_KANNADA, U"カンナダモジ"},
    {USCRIPT_MALAYALAM, U"マラヤーラムモジ"},
    {USCRIPT_SINHALA, U"シンハラモジ"},
    {USCRIPT_LAO, U"ラオモジ"},
    {USCRIPT_KHMER, U"クメールモジ"},
    {USCRIPT_MYANMAR, U"ミャンマーモジ"},
    {USCRIPT_TIBETAN, U"チベットモジ"},
    {USCRIPT_MONGOLIAN, U"モンゴルモジ"},
    {USCRIPT_ETHIOPIC, U"エチオピアモジ"},
    {USCRIPT_SYRIAC, U"シリアモジ"},
    {USCRIPT_THAANA, U"ターナモジ"},
    {USCRIPT_CHEROKEE, U"チェロキーモジ"},
    {USCRIPT_BOPOMOFO, U"チューオンフゴー"},
    {USCRIPT_YI, U"イモジ"},
    {USCRIPT_RUNIC, U"ルーンモジ"},
    {USCRIPT_EGYPTIAN_HIEROGLYPHS, U"ヒエログリフ"},
    {USCRIPT_LATIN, U"ラテンモジ"},
    {USCRIPT_HAN, U"カンジ"},
    {USCRIPT_HIRAGANA, U"カナ"},
    {USCRIPT_KATAKANA, U"カナ"},
};

}  // namespace

std::u32string PlainForm(char32_t c) {
  // Emoji keep their names; letterlike symbols (℃ ™ №) and the ellipses
  // (… ‥, pauses) are read as they are.
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI) ||
      (c >= 0x2100 && c <= 0x214F &&
       u_getIntPropertyValue(static_cast<UChar32>(c),
                             UCHAR_DECOMPOSITION_TYPE) != U_DT_FONT) ||
      (c >= 0x2024 && c <= 0x2026)) {
    // The emoji property also covers signs such as ㊗ and Ⓜ, which NFKC would turn into 祝 and M.
    return {};
  }
  const int type =
      u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE);
  if (OnlyChangesTheLook(type)) {
    // Not a form that leaves only a space and marks (ͺ, ¨).
    std::u32string plain = Normalized(Nfkc(), c);
    // One part that is neither a space nor a mark is enough to keep the form. ¨ gives a space and
    // U+0308, so it runs through to the empty result.
    for (char32_t part : plain) {
      if (ClassOf(part) != CharacterClass::Separator &&
          u_charType(static_cast<UChar32>(part)) != U_NON_SPACING_MARK) {
        return plain;
      }
    }
    return {};
  }
  // CJK compatibility ideographs are canonical letters too, so NFD below gives their ordinary
  // kanji.
  if (type != U_DT_CANONICAL || ClassOf(c) != CharacterClass::Letter) {
    return {};
  }
  // A letter with accents: the base letters, without the marks.
  std::u32string plain;
  // ế becomes e, U+0302, U+0301 and leaves e. Voicing marks are non-spacing too, so が would become
  // か; Fold keeps ordinary kana before it asks here.
  for (char32_t part : Normalized(Nfd(), c)) {
    if (u_charType(static_cast<UChar32>(part)) != U_NON_SPACING_MARK) {
      plain += part;
    }
  }
  return plain;
}

int RomanNumeralValue(char32_t c) {
  // Other characters, such as 5 and 五, have numeric values as well, so the range must be checked
  // first.
  if (c < 0x2160 || c > 0x2188) return 0;
  const double value = u_getNumericValue(static_cast<UChar32>(c));
  // Ↄ is in the range but has no numeric value; its 0 ends a run in FoldRomanNumerals.
  return value == U_NO_NUMERIC_VALUE ? 0 : static_cast<int>(value);
}

int SuperscriptDigit(char32_t c) {
  switch (c) {
    case 0xB9:
      return 1;
    case 0xB2:
      return 2;
    case 0xB3:
      return 3;
    case 0x2070:
      return 0;
    default:
      // ¹ ² ³ sit in Latin-1, and U+2071 to U+2073 are no digits, hence the separate cases. ⁷ is
      // U+2077, which gives 7.
      return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
  }
}

std::optional<long long> WholeNumberValue(char32_t c) {
  const double value = u_getNumericValue(static_cast<UChar32>(c));
  // ½ is 0.5 and fails the floor test. The upper bound keeps the cast exact. Kanji numerals pass
  // as well, so Fold rules them out itself.
  if (value == U_NO_NUMERIC_VALUE || value < 0 || value > 1e12 ||
      std::floor(value) != value) {
    return std::nullopt;
  }
  return static_cast<long long>(value);
}

// ❺ is no decimal digit and gives -1, so Fold goes on to WholeNumberValue for it.
int DecimalDigitValue(char32_t c) {
  return u_charDigitValue(static_cast<UChar32>(c));
}

CharacterClass ClassOf(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    // Marks count as letters here; callers that must tell them apart ask IsCombiningMark or the
    // ICU type.
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      return CharacterClass::Letter;
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      return CharacterClass::Number;
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_OTHER_SYMBOL:
      return CharacterClass::Symbol;
    // Kept apart from Symbol so that UnreadableName stays silent for skin tones and spacing
    // accents.
    case U_MODIFIER_SYMBOL:
      return CharacterClass::Modifier;
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
      return CharacterClass::Punctuation;
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return CharacterClass::Separator;
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
      return CharacterClass::Invisible;
    case U_PRIVATE_USE_CHAR:
      return CharacterClass::PrivateUse;
    default:
      return CharacterClass::Unassigned;
  }
}

bool IsCombiningMark(char32_t c) {
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
         type == U_ENCLOSING_MARK;
}

std::u32string_view ScriptName(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script =
      uscript_getScript(static_cast<UChar32>(c), &status);
  // Common and inherited characters have no row either, so they get the generic name too.
  for (const NamedScript& named : kScriptNames) {
    if (named.script == script) return named.name;
  }
  return U"ガイコクノモジ";
}

bool IsReadableScript(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
    case USCRIPT_COMMON:
    // Combining accents such as U+0301 are inherited; without this case they would count as
    // unreadable.
    case USCRIPT_INHERITED:
    case USCRIPT_LATIN:
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_GREEK:
      return true;
    default:
      return false;
  }
}

std::u32string_view UnreadableName(char32_t c) {
  const UChar32 code = static_cast<UChar32>(c);
  switch (ClassOf(c)) {
    case CharacterClass::Letter:
      if (IsCombiningMark(c)) return {};  // a mark with no letter
      return ScriptName(c);
    case CharacterClass::Number:
      return U"スージ";
    case CharacterClass::PrivateUse:
      return U"ガイジ";
    case CharacterClass::Symbol:
      break;
    default:
      return {};
  }
  // The blocks come before the type switch because → is a math symbol and would otherwise be
  // called スーガクキゴー.
  if (c >= 0x2500 && c <= 0x257F) return U"ケイセン";
  if (c >= 0x2800 && c <= 0x28FF) return U"テンジ";
  if ((c >= 0x2190 && c <= 0x21FF) || (c >= 0x27F0 && c <= 0x27FF) ||
      (c >= 0x2900 && c <= 0x297F) || (c >= 0x2B00 && c <= 0x2B11)) {
    return U"ヤジルシ";
  }
  // Narrower than the property PlainForm tests: ☀ is an emoji but is shown as text by default, so
  // it ends as キゴー.
  if (u_hasBinaryProperty(code, UCHAR_EMOJI_PRESENTATION)) return U"エモジ";
  switch (u_charType(code)) {
    case U_MATH_SYMBOL:
      return U"スーガクキゴー";
    case U_CURRENCY_SYMBOL:
      return U"ツーカキゴー";
    default:
      return U"キゴー";
  }
}

std::u32string HistoricKanaSound(char32_t c) {
  if (c < 0x1AFF0 || c > 0x1B16F) return {};  // the kana supplements
  char name[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(
      static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
  // A code point without a name gives length 0 and no error, so both are tested.
  if (U_FAILURE(status) || length <= 0) return {};
  // "HENTAIGANA LETTER KA-3", "KATAKANA LETTER ARCHAIC E", "... SMALL WI":
  // the sound is the last word before any "-".
  std::string_view sound(name, static_cast<std::size_t>(length));
  const std::size_t letter = sound.find("LETTER ");
  if (letter == std::string_view::npos) return {};
  // Skips the 7 characters of "LETTER ", so "HENTAIGANA LETTER KA-3" leaves "KA-3".
  sound.remove_prefix(letter + 7);
  for (std::string_view prefix : {"ARCHAIC ", "SMALL "}) {
    if (sound.starts_with(prefix)) sound.remove_prefix(prefix.size());
  }
  // Cuts at the first "-": "KA-3" gives "KA", "N-MU-MO-1" gives "N". Without a "-", find returns
  // npos and substr keeps the whole word.
  sound = sound.substr(0, sound.find('-'));
  std::u32string romaji;
  // Unicode names are ASCII, so each char widens to the same code point.
  for (char letterOfSound : sound) {
    romaji += static_cast<char32_t>(letterOfSound);
  }
  return romaji;
}
