// What Unicode's own data (through ICU) says about a character, for the
// folding of text and for naming what the reading cannot say.
#pragma once

#include <optional>
#include <string>

// The plain text that a compatibility form stands for, where the form only
// changes how the text looks: circled, squared, parenthesised and font
// forms, vulgar fractions, full-, half-width, small and vertical forms,
// ligatures, presentation forms, CJK compatibility ideographs and Kangxi
// radicals (NFKC), and letters with accents (their base letters). Empty
// when `c` stays as it is: emoji, letterlike symbols such as ℃ and ™
// (the dictionary reads them), ellipses, and every character without such
// a form.
std::u32string PlainForm(char32_t c);

// The value of a Roman numeral character (Ⅻ 12, ⅳ 4, Ⅿ 1000), else 0.
int RomanNumeralValue(char32_t c);

// The digit of a superscript (² 2), else -1.
int SuperscriptDigit(char32_t c);

// The whole-number value of a number character that the reading has no
// rule for (⓫ 11, ❺ 5, ٣ 3, 〥 5), else nothing.
std::optional<long long> WholeNumberValue(char32_t c);

// A decimal digit of any script (٣ ३ ๓): its value, else -1.
int DecimalDigitValue(char32_t c);

// How Unicode classes a character, as far as the reading asks.
enum class CharacterClass {
  Letter,       // letters and the marks of a script
  Number,       // digits and other numbers
  Symbol,       // math, currency and other signs
  Modifier,     // spacing accents and emoji modifiers (^ ¨ skin tones)
  Punctuation,  // stops, brackets, quotes, dashes
  Separator,    // spaces and line breaks
  Invisible,    // control and format characters
  PrivateUse,
  Unassigned,  // no character (surrogates and noncharacters included)
};
CharacterClass ClassOf(char32_t c);

// A combining mark: it belongs to the letter before it (Arabic vowel
// signs, Hebrew points, accents).
bool IsCombiningMark(char32_t c);

// The name of `c`'s script as a listener knows it, in katakana (キリル
// モジ for Cyrillic, ハングル, タイモジ), or a generic name for scripts
// without one of their own.
std::u32string_view ScriptName(char32_t c);

// True for the letters of the scripts that the reading reads itself:
// Latin, kana, kanji, Greek (the dictionary names its letters), and the
// characters common to every script.
bool IsReadableScript(char32_t c);

// What a listener is told instead of a character that the reading cannot
// say, in katakana: the name of its script for a letter (キリルモジ,
// カンジ for a kanji no dictionary reads), of its kind for a symbol
// (スーガクキゴー, ケイセン, テンジ, エモジ), ガイジ for a private-use
// character. Empty for what may stay silent: punctuation, spaces, spacing
// accents and emoji modifiers, control and format characters.
std::u32string_view UnreadableName(char32_t c);

// The kana that a historic kana letter stands for, by Unicode's name of it
// (hentaigana 𛀂 ア, archaic 𛀀 エ, small 𛅐 ヰ), as romaji; empty for
// other characters.
std::u32string HistoricKanaSound(char32_t c);
