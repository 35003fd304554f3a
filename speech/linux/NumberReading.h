// Numbers read as Japanese numbers, with the sound changes that counters
// bring (3本 サンボン, 6分 ロップン, 4月 シガツ, 20日 ハツカ, 2人 フタリ).
//
// Readings are katakana spelled as they are pronounced (ジュー, not ジュウ):
// espeak-ng reads ウ after a u-mora as a second vowel, not a long one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A number as written, ready to be read.
struct WrittenNumber {
  // Decimal digits of the integer part without leading zeros ("0" for zero)
  // or, when `digitByDigit`, the digits exactly as written.
  std::string integer = "0";
  std::string fraction;  // digits after the decimal point
  bool hasFraction = false;
  bool digitByDigit = false;  // 007, 090 and runs too long to read as a value
  // Power of ten of a 万, 億, 兆 or 京 written after a decimal (1.5万), or 0.
  int unitAfterFraction = 0;
};

// A reading that replaces the whole number and its counter (2人 フタリ).
struct CounterException {
  std::string_view number;
  std::u32string_view reading;
};

// How a counter is read after a number. Which counter form follows depends
// on how the number ends: a geminated イッ, ロッ, ハッ, ジュッ or ヒャッ takes
// `afterSokuon`, a ン (サン, セン, マン, and ヨン where `fourTakesAfterN`)
// takes `afterN`, anything else `plain`. Empty forms mean `plain`.
struct CounterRule {
  std::u32string_view surface;
  std::u32string_view plain;
  std::u32string_view afterSokuon = {};
  std::u32string_view afterN = {};
  unsigned sokuon = 0;  // kSokuon* bits: which endings geminate
  std::u32string_view four = U"ヨン";
  std::u32string_view seven = U"ナナ";
  std::u32string_view nine = U"キュー";
  bool fourTakesAfterN = false;
  std::span<const CounterException> exceptions = {};
  bool month = false;  // 月: a following 1日 is the first of the month
  bool day = false;    // 日: 1日 is ツイタチ only after a month
};

constexpr unsigned kSokuonOne = 1;
constexpr unsigned kSokuonSix = 2;
constexpr unsigned kSokuonEight = 4;
constexpr unsigned kSokuonTen = 8;
constexpr unsigned kSokuonHundred = 16;

// The digits, signs and multipliers of a number at the start of a text.
struct ScannedNumber {
  WrittenNumber number;
  std::size_t length = 0;  // code points used; 0 when there is no number
};

// Reads a number written with ASCII digits at the start of `text`: digits
// with optional 1,000 separators, an optional decimal part, and kanji
// multipliers after them (3万, 1億2000万, 1.5万).
ScannedNumber ScanDigits(std::u32string_view text);

// Reads a number written in kanji numerals at the start of `text`
// (二千二十六, 二〇二六, 十四, 一億二千万).
ScannedNumber ScanKanjiNumerals(std::u32string_view text);

bool IsKanjiNumeral(char32_t c);

// The longest counter whose surface starts `text`, or null.
const CounterRule* MatchCounter(std::u32string_view text);

// The reading of `number`, followed by `counter` when it is not null.
// `afterMonth` tells that the number follows a month (12月1日 ツイタチ).
std::u32string ReadNumber(const WrittenNumber& number,
                          const CounterRule* counter = nullptr,
                          bool afterMonth = false);

// A single digit 0-9 as it is read on its own (0 ゼロ, 4 ヨン, 7 ナナ).
std::u32string_view DigitName(int digit);
