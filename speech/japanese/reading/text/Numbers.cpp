/*
 * Reads ASCII digits with what is written around them: dates, fractions, clock times, percentages,
 * units, and postal or telephone groups. ReadDigits tries these forms in a fixed order; the first
 * that fits writes to the state's writer and returns the index after the text it used. A number
 * that fits none waits in state.pending, so that the text after it can still supply a counter.
 * state.digits carries the reading mode from one group of digits to the next.
 */
#include "common/CharacterClasses.h"
#include "speech/japanese/reading/NumberReading.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

struct HalfDay {
  std::u32string_view kana;
  std::size_t length = 0;  // of the mark, spaces before it included
};

// am, PM, a.m. after a time at `i` (one space before it allowed).
HalfDay HalfDayAt(const TextReadingState& state, std::size_t i) {
  const std::size_t start = state.At(i) == U' ' ? i + 1 : i;
  const char32_t first = state.At(start) | 0x20;  // lower case
  if (first != U'a' && first != U'p') return {};
  std::size_t end = start + 1;
  if (state.At(end) == U'.') ++end;
  if ((state.At(end) | 0x20) != U'm') return {};
  ++end;
  // The last dot belongs to the mark only when the first letter had one too: a.m. takes it, while
  // the dot after pm stays in the text as a full stop.
  if (state.At(end) == U'.' && state.At(start + 1) == U'.') ++end;
  // A letter or digit right behind means a longer word, such as the America in 10:30 America.
  if (IsAsciiAlnum(state.At(end))) return {};
  // The length counts from i, not from start, so " PM" gives 3 and the caller can add it to its
  // own position.
  return {first == U'a' ? U"ゴゼン" : U"ゴゴ", end - i};
}

// Numbers with slashes from `i` (the first read as `first`, its slash at
// `slash`): a year, month and day, a month and day, or a fraction; 0
// when they are none of these (a ratio, a path) and are read as before.
std::size_t ReadSlashedNumbers(TextReadingState& state, std::size_t i,
                               const WrittenNumber& first, std::size_t slash,
                               bool joinsWord) {
  auto digitsAt = [&state](std::size_t k) {
    std::size_t end = k;
    while (IsAsciiDigit(state.At(end))) ++end;
    return end;
  };
  auto value = [&state](std::size_t from, std::size_t to) {
    long v = 0;
    // The bound stops a long row of digits from overflowing: v ends at 999999 at most, which is
    // still too large for each range tested below.
    for (std::size_t k = from; k < to && v < 100000; ++k)
      v = v * 10 + static_cast<long>(state.At(k) - U'0');
    return v;
  };
  auto plain = [](long v) {
    WrittenNumber n;
    // Built from the value, so a leading zero is gone: the 01 of 2026/01/02 becomes 1.
    n.integer = std::to_string(v);
    return n;
  };
  auto ends = [&state](std::size_t k) {
    // A further slash, a letter or a decimal part means a longer expression, but the full stop in
    // "on 12/25." is accepted.
    return !IsAsciiAlnum(state.At(k)) && state.At(k) != U'/' &&
           !(state.At(k) == U'.' && IsAsciiDigit(state.At(k + 1)));
  };
  const std::size_t secondEnd = digitsAt(slash + 1);
  const long a = value(i, slash), b = value(slash + 1, secondEnd);
  if (slash - i == 4 && state.At(secondEnd) == U'/' &&
      IsAsciiDigit(state.At(secondEnd + 1))) {
    const std::size_t thirdEnd = digitsAt(secondEnd + 1);
    const long c = value(secondEnd + 1, thirdEnd);
    // Tested before anything is written, so that after 2026/13/1 gives 0 the caller can still read
    // 2026 as a plain number.
    if (b < 1 || b > 12 || c < 1 || c > 31 || !ends(thirdEnd)) return 0;
    if (!joinsWord) state.writer.StartPhrase();
    state.AppendNumber(first, MatchCounter(U"年"));
    state.writer.StartPhrase();
    state.AppendNumber(plain(b), MatchCounter(U"月"));
    state.writer.StartPhrase();
    state.AppendNumber(plain(c), MatchCounter(U"日"));
    return thirdEnd;
  }
  // The first difference includes the slash, so the second number may have two digits at most.
  if (!ends(secondEnd) || secondEnd - slash > 3 || slash - i > 3) return 0;
  if (!joinsWord) state.writer.StartPhrase();
  // A fraction wins over a date when it is below one and its denominator is at most 10: 1/2 is a
  // half, while 12/25 and 5/3 go on to be month and day.
  if (a < b && b <= 10) {
    state.AppendNumber(plain(b), nullptr);
    state.writer.Append(U"ブンノ", WordRole::Counter);
    state.AppendNumber(first, nullptr);
    return secondEnd;
  }
  if (a < 1 || a > 12 || b < 1 || b > 31) return 0;
  state.AppendNumber(first, MatchCounter(U"月"));
  state.writer.StartPhrase();
  state.AppendNumber(plain(b), MatchCounter(U"日"));
  return secondEnd;
}

// Three digits, a hyphen and four digits, alone: a postal code.
bool IsPostalCode(const TextReadingState& state, std::size_t i) {
  // Digits behind a letter, digit or hyphen are part of something longer, as the 123 in
  // 03-123-4567.
  if (i > 0 && (IsAsciiAlnum(state.text[i - 1]) || state.text[i - 1] == U'-')) {
    return false;
  }
  for (std::size_t k = 0; k < 8; ++k) {
    const char32_t c = state.At(i + k);
    if (k == 3 ? c != U'-' : !IsAsciiDigit(c)) return false;
  }
  // A first digit of 0 is refused here; ReadDigits treats such a group as the start of a telephone
  // number.
  return !IsAsciiDigit(state.At(i + 8)) && state.At(i + 8) != U'-' &&
         state.At(i) != U'0';
}

}  // namespace

// Also serves as the test for a currency sign: ReadJapaneseRun ends its run at one that stands
// before a digit.
const CounterRule* CurrencyCounter(char32_t c) {
  switch (c) {
    case U'¥':
      return MatchCounter(U"円");
    case U'$':
      return MatchCounter(U"ドル");
    case U'€':
      return MatchCounter(U"ユーロ");
    case U'£':
      return MatchCounter(U"ポンド");
    default:
      return nullptr;
  }
}

std::size_t ReadPostalMark(TextReadingState& state, std::size_t i) {
  state.EmitPending();
  state.writer.StartPhrase();
  std::size_t next = i + 1;
  while (state.At(next) == U' ') ++next;
  // The spaces are only looked past. Just the mark is used up, and the digits are left to be read
  // in the mode set here.
  if (IsAsciiDigit(state.At(next))) {
    state.SpellNextDigits();  // 〒100-0001: the digits one by one
  } else {
    state.AddPhrase(U"ユービン");
  }
  return i + 1;
}

std::size_t ReadDigits(TextReadingState& state, std::size_t i,
                       const CounterRule* currency, bool joinsWord) {
  // An earlier number must be said first, as this one may take its place in state.pending.
  state.EmitPending();
  ScannedNumber scanned = ScanDigits(std::u32string_view(state.text).substr(i));
  const DigitMode mode = state.digits;
  bool laterGroup = mode == DigitMode::kAfterHyphen ||
                    mode == DigitMode::kAfterTelephoneHyphen;
  bool telephone = mode == DigitMode::kAfterTelephoneHyphen;
  if (!laterGroup && (mode == DigitMode::kSpelled || IsPostalCode(state, i))) {
    // 〒100-0001, ISBN 978-4-...: every group digit by digit.
    telephone = true;
    laterGroup = true;
    // Cleared so that the branch below scans the digits again, even if the first scan took in a
    // decimal part.
    scanned.number.hasFraction = false;
  }
  if (laterGroup && telephone && !scanned.number.hasFraction) {
    // A later group of a telephone number: digits as written.
    scanned.number = WrittenNumber{};
    scanned.number.digitByDigit = true;
    scanned.number.integer.clear();
    scanned.length = 0;
    while (IsAsciiDigit(state.At(i + scanned.length))) {
      scanned.number.integer += static_cast<char>(state.At(i + scanned.length));
      ++scanned.length;
    }
  } else if (!laterGroup) {
    // 090-1234-5678: a first group with a leading zero.
    telephone = scanned.number.digitByDigit;
  }
  // Decides how the group after a hyphen is read: once 090 has set the telephone mode, 1234 and
  // 5678 follow it digit by digit.
  state.digits =
      telephone ? DigitMode::kAfterTelephoneGroup : DigitMode::kNumbers;
  std::size_t next = i + scanned.length;
  const WrittenNumber& number = scanned.number;
  if (number.digitByDigit && state.At(next) != U'-' &&
      (i == 0 || state.text[i - 1] != U'-')) {
    state.MarkCutsInLongUnit(i, next, kMaxValueDigits + 1);
  }
  // With a currency this is false, and the percent and unit forms test for it too, so such a
  // number goes straight to state.pending with its counter.
  const bool plainInteger =
      !number.hasFraction && !number.digitByDigit && !currency;

  // 1⁄2 (½) ニブンノイチ: the denominator first.
  if (plainInteger && state.At(next) == U'\u2044' &&
      IsAsciiDigit(state.At(next + 1))) {
    const ScannedNumber denominator =
        ScanDigits(std::u32string_view(state.text).substr(next + 1));
    if (!joinsWord) state.writer.StartPhrase();
    state.AppendNumber(denominator.number, MatchCounter(kFractionCounter));
    state.AppendNumber(number, nullptr);
    return next + 1 + denominator.length;
  }
  // 10:30 ジュージサンジュップン, 10:30 PM ゴゴ ジュージサンジュップン
  if (plainInteger && scanned.length <= 2 && state.At(next) == U':' &&
      IsAsciiDigit(state.At(next + 1)) && IsAsciiDigit(state.At(next + 2)) &&
      !IsAsciiDigit(state.At(next + 3))) {
    // The half of the day is written last but said first, so it is looked up before the hour is
    // written. In 10:30 PM the colon is at 2, the search starts at 5 and finds length 3, and the
    // return value is 8.
    const HalfDay half = HalfDayAt(state, next + 3);
    if (half.length) state.AddPhrase(half.kana);
    if (!joinsWord) state.writer.StartPhrase();
    state.AppendNumber(number, MatchCounter(U"時"));
    WrittenNumber minutes;
    minutes.integer = std::string(1, static_cast<char>(state.At(next + 1))) +
                      static_cast<char>(state.At(next + 2));
    // 05 becomes 5, and 00 becomes 0, which is then left out, so 10:00 is only the hour.
    if (minutes.integer[0] == '0') minutes.integer.erase(0, 1);
    if (minutes.integer != "0") {
      state.AppendNumber(minutes, MatchCounter(U"分"));
    }
    return next + 3 + half.length;
  }
  // 1/2 ニブンノイチ; 2026/1/2 and 12/25 dates.
  if (plainInteger && state.At(next) == U'/' &&
      IsAsciiDigit(state.At(next + 1)) &&
      (i == 0 || !(IsAsciiAlnum(state.text[i - 1]) ||
                   state.text[i - 1] == U'.' || state.text[i - 1] == U'/'))) {
    if (const std::size_t end =
            ReadSlashedNumbers(state, i, number, next, joinsWord))
      return end;
  }
  if (!currency && state.At(next) == U'%') {
    if (!joinsWord) state.writer.StartPhrase();
    state.AppendNumber(number, MatchCounter(U"%"));
    return next + 1;
  }
  // 10 MB as 10MB; a letter alone after a space (3 m, 2 g) may as well
  // be a word of its own.
  const std::size_t unitStart = state.At(next) == U' ' &&
                                        IsAsciiLetter(state.At(next + 1)) &&
                                        IsAsciiLetter(state.At(next + 2))
                                    ? next + 1
                                    : next;
  if (!currency && IsAsciiLetter(state.At(unitStart))) {
    // A unit: 10kg ジッキログラム, 5GB ゴギガバイト.
    std::size_t end = unitStart;
    while (IsAsciiLetter(state.At(end))) ++end;
    const std::u32string_view letters =
        std::u32string_view(state.text).substr(unitStart, end - unitStart);
    const CounterRule* unit = MatchCounter(letters);
    // The unit must cover all the letters: kg found at the start of 10kgs has two letters against
    // three and is refused.
    if (unit && unit->surface.size() == letters.size()) {
      if (!joinsWord) state.writer.StartPhrase();
      // The folding wrote a superscript power as の2乗.
      const bool squareOrCube =
          state.At(end) == U'の' &&
          (state.At(end + 1) == U'2' || state.At(end + 1) == U'3') &&
          state.At(end + 2) == U'乗';
      if (squareOrCube && letters.back() == U'm') {
        // 100m² ヒャクヘーホーメートル
        state.AppendNumber(number, nullptr);
        state.writer.Append(
            std::u32string(state.At(end + 1) == U'2' ? U"ヘーホー"
                                                     : U"リッポー") +
                std::u32string(unit->plain),
            WordRole::Counter);
        // Skips the three characters of the written power, which has just been said.
        return end + 3;
      }
      state.AppendNumber(number, unit);
      // 10KB/s キロバイト毎秒, 60km/h キロメートル毎時
      if (state.At(end) == U'/' &&
          (state.At(end + 1) == U's' || state.At(end + 1) == U'h') &&
          !IsAsciiAlnum(state.At(end + 2))) {
        // Added behind the unit already written. In 10KB/sec a letter follows the s, so only the
        // unit is read and the slash is left.
        state.writer.Append(
            state.At(end + 1) == U's' ? U"マイビョー" : U"マイジ",
            WordRole::Counter);
        return end + 2;
      }
      return end;
    }
  }
  // ReadMorphemes takes the number up and looks for a counter at the start of its run, as in 7月;
  // ReadAsciiSign may keep it waiting across spaces.
  state.pending = PendingNumber{number, currency, joinsWord};
  return next;
}
