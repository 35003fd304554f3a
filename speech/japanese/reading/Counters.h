// Counters: the words written after a number (本, 分, 月, 人, kg ...) and
// how each changes the number's last sound and its own first one.
#pragma once

#include <span>
#include <string>
#include <string_view>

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
  std::u32string_view surface = {};
  std::u32string_view plain = {};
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

// The surface of the counter of fractions (3分の1): a counter only where a
// number follows it.
inline constexpr std::u32string_view kFractionCounter = U"分の";

// The longest counter whose surface starts `text`, or null.
const CounterRule* MatchCounter(std::u32string_view text);
