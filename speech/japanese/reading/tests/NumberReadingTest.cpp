/*
 * Checks how written numbers turn into kana, mostly through tables of text and expected reading.
 * The table tests share one helper that scans the digits, looks for a counter in what follows and
 * reads both together, so a wrong row can come from any of those three steps. Later tests call the
 * scanners and the counter lookup directly, to pin how much text is taken.
 */
#include "speech/japanese/reading/NumberReading.h"

#include <gtest/gtest.h>

#include <string>

#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

// Reads `written` (ASCII digits, then a counter) as the text reading does.
std::string ReadWritten(std::u32string_view written, bool afterMonth = false) {
  // The length counts characters of the text, commas and units included. For 1,000円 it is 5 while
  // the integer is 1000, so the cut leaves 円.
  const ScannedNumber scanned = ScanDigits(written);
  if (scanned.length == 0) return "(no number)";
  const std::u32string_view rest = written.substr(scanned.length);
  const CounterRule* counter = MatchCounter(rest);
  // MatchCounter accepts a counter with more text behind it, so the sizes are compared to demand a
  // full match. Leftover text then fails the row visibly.
  if (!rest.empty() && (!counter || counter->surface.size() != rest.size())) {
    return "(unread: " + Utf8(rest) + ")";
  }
  return Utf8(ReadNumber(scanned.number, counter, afterMonth));
}

struct ReadingCase {
  std::u32string_view written;
  std::u32string_view reading;
};

void ExpectReadings(std::initializer_list<ReadingCase> cases) {
  for (const ReadingCase& c : cases) {
    EXPECT_EQ(ReadWritten(c.written), Utf8(c.reading)) << Utf8(c.written);
  }
}

// Digits group by four from the right: 120000000 is 1, 2000 and 0000, giving イチオク and ニセンマン with
// nothing said for the empty group. 1000 has no イチ, but 10000 does.
TEST(ReadNumber, ReadsIntegersWithGroupsOfTenThousand) {
  ExpectReadings({
      {U"0", U"ゼロ"},
      {U"7", U"ナナ"},
      {U"10", U"ジュー"},
      {U"11", U"ジューイチ"},
      {U"99", U"キュージューキュー"},
      {U"100", U"ヒャク"},
      {U"300", U"サンビャク"},
      {U"600", U"ロッピャク"},
      {U"800", U"ハッピャク"},
      {U"1000", U"セン"},
      {U"3000", U"サンゼン"},
      {U"8000", U"ハッセン"},
      {U"2026", U"ニセンニジューロク"},
      {U"10000", U"イチマン"},
      {U"10001", U"イチマンイチ"},
      {U"1,000,000", U"ヒャクマン"},
      {U"10000000", U"センマン"},
      {U"120000000", U"イチオクニセンマン"},
      {U"1000000000000", U"イッチョー"},
      {U"8000000000000", U"ハッチョー"},
      {U"10000000000000000", U"イッケー"},
      {U"1万2000", U"イチマンニセン"},
      {U"3億5000万", U"サンオクゴセンマン"},
      {U"3千", U"サンゼン"},
  });
}

// Digits after the point are read one by one, so 0.25 ends in ニゴ. A zero before further digits
// makes a digit string, and so does length: 21 digits are spelled out, while the 17 of
// 10000000000000000 still read as イッケー.
TEST(ReadNumber, ReadsDecimalsAndDigitStrings) {
  ExpectReadings({
      {U"3.5", U"サンテンゴ"},
      {U"0.25", U"ゼロテンニゴ"},
      {U"1.5", U"イッテンゴ"},
      {U"10.01", U"ジュッテンゼロイチ"},
      {U"1.5万", U"イッテンゴマン"},
      {U"007", U"ゼロゼロナナ"},
      {U"090", U"ゼロキューゼロ"},
      {U"123456789012345678901",
       U"イチニサンヨンゴロクナナハチキューゼロイチ"
       U"ニサンヨンゴロクナナハチキューゼロイチ"},
  });
}

// The change follows the last spoken part of the number: 21本 goes like 1本, and 300本 like 100本. It
// also belongs to the counter and not to its sound alone, since 3回 is サンカイ but 3階 is サンガイ.
TEST(ReadNumber, ChangesTheSoundsBeforeACounter) {
  ExpectReadings({
      // 本: ホン, ポン after a geminate, ボン after ン.
      {U"1本", U"イッポン"},
      {U"2本", U"ニホン"},
      {U"3本", U"サンボン"},
      {U"4本", U"ヨンホン"},
      {U"6本", U"ロッポン"},
      {U"8本", U"ハッポン"},
      {U"10本", U"ジュッポン"},
      {U"100本", U"ヒャッポン"},
      {U"300本", U"サンビャッポン"},
      {U"1000本", U"センボン"},
      {U"10000本", U"イチマンボン"},
      {U"21本", U"ニジューイッポン"},
      // 分: プン also after ヨン.
      {U"1分", U"イップン"},
      {U"3分", U"サンプン"},
      {U"4分", U"ヨンプン"},
      {U"5分", U"ゴフン"},
      {U"10分", U"ジュップン"},
      {U"30分間", U"サンジュップンカン"},
      // 円, 年: ヨ for four.
      {U"100円", U"ヒャクエン"},
      {U"4円", U"ヨエン"},
      {U"14円", U"ジューヨエン"},
      {U"2026年", U"ニセンニジューロクネン"},
      {U"4年", U"ヨネン"},
      // 月 and 時: シ/ヨ, シチ and ク.
      {U"4月", U"シガツ"},
      {U"7月", U"シチガツ"},
      {U"9月", U"クガツ"},
      {U"12月", U"ジューニガツ"},
      {U"4時", U"ヨジ"},
      {U"7時", U"シチジ"},
      {U"9時", U"クジ"},
      {U"9時間", U"クジカン"},
      // 個, 回, 階, 杯, 匹, 冊, 歳.
      {U"1個", U"イッコ"},
      {U"6個", U"ロッコ"},
      {U"3回", U"サンカイ"},
      {U"8回", U"ハッカイ"},
      {U"3階", U"サンガイ"},
      {U"4階", U"ヨンカイ"},
      {U"1杯", U"イッパイ"},
      {U"3杯", U"サンバイ"},
      {U"3匹", U"サンビキ"},
      {U"6匹", U"ロッピキ"},
      {U"1冊", U"イッサツ"},
      {U"6冊", U"ロクサツ"},
      {U"8歳", U"ハッサイ"},
      {U"3ヶ月", U"サンカゲツ"},
      {U"6か月", U"ロッカゲツ"},
      {U"10%", U"ジュッパーセント"},
      {U"10kg", U"ジュッキログラム"},
      {U"2025年度", U"ニセンニジューゴネンド"},
      {U"21世紀", U"ニジューイッセーキ"},
      {U"1丁目", U"イッチョーメ"},
      {U"6曲", U"ロッキョク"},
  });
}

// Special words belong to particular values: 1人 is ヒトリ but 21人 is regular. Days differ, as 14日 and
// 24日 keep ヨッカ behind the tens.
TEST(ReadNumber, ReadsTheCountersWithWordsOfTheirOwn) {
  ExpectReadings({
      {U"1人", U"ヒトリ"},
      {U"2人", U"フタリ"},
      {U"3人", U"サンニン"},
      {U"4人", U"ヨニン"},
      {U"21人", U"ニジューイチニン"},
      {U"2人目", U"フタリメ"},
      {U"2つ目", U"フタツメ"},
      {U"20歳", U"ハタチ"},
      {U"21歳", U"ニジューイッサイ"},
      {U"1つ", U"ヒトツ"},
      {U"9つ", U"ココノツ"},
      {U"10つ", U"トー"},
      {U"2日", U"フツカ"},
      {U"4日", U"ヨッカ"},
      {U"8日", U"ヨーカ"},
      {U"10日", U"トーカ"},
      {U"14日", U"ジューヨッカ"},
      {U"17日", U"ジューシチニチ"},
      {U"19日", U"ジュークニチ"},
      {U"20日", U"ハツカ"},
      {U"24日", U"ニジューヨッカ"},
      {U"31日", U"サンジューイチニチ"},
      {U"3日間", U"ミッカカン"},
  });
}

TEST(ReadNumber, ReadsTheFirstAsADateOnlyAfterAMonth) {
  EXPECT_EQ(ReadWritten(U"1日", true), "ツイタチ");
  EXPECT_EQ(ReadWritten(U"1日", false), "イチニチ");
  EXPECT_EQ(ReadWritten(U"2日", false), "フツカ");
}

struct ScanCase {
  std::u32string_view text;
  std::size_t length;
  std::string_view integer;
};

// Units multiply and add up: 1億2000万 is 1 × 100000000 + 2000 × 10000 = 120000000 over 7
// characters, leaving 人. A part that does not fit ends the scan but keeps what came before it.
TEST(ScanDigits, TakesSeparatorsAndMultipliersOnlyWhereTheyBelong) {
  const ScanCase cases[] = {
      {U"1,000円", 5, "1000"},
      {U"12,345,678", 10, "12345678"},
      {U"1,00", 1, "1"},         // not a group of three
      {U"1,0000", 1, "1"},       // nor is this
      {U"1234,567", 4, "1234"},  // groups follow at most three digits
      {U"3万円", 2, "30000"},
      {U"1億2000万人", 7, "120000000"},
      {U"5万万", 2, "50000"},  // a second 万 does not fit
      {U"2千万", 3, "20000000"},
      {U"3.", 1, "3"},  // a full stop, not a decimal point
      {U"12:30", 2, "12"},
      {U"abc", 0, "0"},
  };
  for (const ScanCase& c : cases) {
    const ScannedNumber scanned = ScanDigits(c.text);
    EXPECT_EQ(scanned.length, c.length) << Utf8(c.text);
    EXPECT_EQ(scanned.number.integer, c.integer) << Utf8(c.text);
  }
  const ScannedNumber decimal = ScanDigits(U"3.14");
  EXPECT_TRUE(decimal.number.hasFraction);
  EXPECT_EQ(decimal.number.fraction, "14");
  EXPECT_TRUE(ScanDigits(U"0123").number.digitByDigit);
  EXPECT_TRUE(ScanDigits(std::u32string(25, U'9')).number.digitByDigit);
}

// Numerals without units stand side by side like digits, so 二〇二六 gives 2026 from 4 characters and
// 二千二十六 from 5.
TEST(ScanKanjiNumerals, ReadsNumeralsWithAndWithoutUnits) {
  const ScanCase cases[] = {
      {U"二千二十六年", 5, "2026"},
      {U"二〇二六年", 4, "2026"},
      {U"十四日", 2, "14"},
      {U"百", 1, "100"},
      {U"三百五十", 4, "350"},
      {U"一億二千万人", 5, "120000000"},
      {U"十十", 1, "10"},  // a second 十 does not fit
      {U"万", 0, "0"},     // a unit alone is not a number
  };
  for (const ScanCase& c : cases) {
    const ScannedNumber scanned = ScanKanjiNumerals(c.text);
    EXPECT_EQ(scanned.length, c.length) << Utf8(c.text);
    // The integer is not compared when nothing is taken, so the 万 row pins the length alone.
    if (c.length > 0) {
      EXPECT_EQ(scanned.number.integer, c.integer);
    }
  }
}

TEST(MatchCounter, PrefersTheLongestSurface) {
  // Stops the test on null, because the next line dereferences the same lookup.
  ASSERT_NE(MatchCounter(U"分間待つ"), nullptr);
  EXPECT_EQ(MatchCounter(U"分間待つ")->surface, U"分間");
  EXPECT_EQ(MatchCounter(U"日目")->surface, U"日目");
  EXPECT_EQ(MatchCounter(U"猫"), nullptr);
}

}  // namespace
