// Numbers read as Japanese numbers, with the sound changes that counters
// bring (3本 サンボン, 6分 ロップン, 4月 シガツ, 20日 ハツカ, 2人 フタリ).
//
// Readings are katakana spelled as they are pronounced (ジュー, not ジュウ):
// espeak-ng reads ウ after a u-mora as a second vowel, not a long one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "speech/japanese/reading/Counters.h"

// Longest integer read as a value (up to the 京 group); longer ones are
// read digit by digit.
inline constexpr std::size_t kMaxValueDigits = 20;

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

// The reading of `number`, followed by `counter` when it is not null.
// `afterMonth` tells that the number follows a month (12月1日 ツイタチ).
std::u32string ReadNumber(const WrittenNumber& number,
                          const CounterRule* counter = nullptr,
                          bool afterMonth = false);
