/*
 * Checks the kanji reading table from both ends: single KANJIDIC lines given as raw bytes, then
 * the installed file loaded whole, so that test needs the dictionary on the machine.
 */
#include "speech/japanese/reading/KanjiReadings.h"

#include <gtest/gtest.h>

#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

// KANJIDIC lines are EUC-JP: ア A5A2, つ A4C4, ぐ A4B0, や A4E4.
TEST(ParseKanjidicLine, TakesTheFirstOnReadingElseTheFirstKunReading) {
  const std::optional<KanjiReading> on = ParseKanjidicLine(
      "\xB0\xA1 3021 U4e9c B1 G8 \xA4\xC4.\xA4\xB0 \xA5\xA2 T1 \xA4\xE4 "
      "{Asia}");
  ASSERT_TRUE(on.has_value());
  EXPECT_EQ(on->kanji, U'\u4E9C');
  EXPECT_EQ(Utf8(on->reading), "ア");

  // The ア after {x} is not taken, so a reading counts only before the first meaning; -つ.ぐ is left,
  // cut at the dot and given in katakana.
  const std::optional<KanjiReading> kun = ParseKanjidicLine(
      "\xB0\xA1 3021 U4e9c B1 -\xA4\xC4.\xA4\xB0 {x} \xA5\xA2");
  ASSERT_TRUE(kun.has_value());
  EXPECT_EQ(Utf8(kun->reading), "ツ");  // okurigana and "-" left out

  EXPECT_FALSE(ParseKanjidicLine("# KANJIDIC comment").has_value());
  // Each line lacks one needed part: the U code point, a reading, or the second byte of a two-byte
  // kana.
  EXPECT_FALSE(ParseKanjidicLine("\xB0\xA1 3021 B1 \xA5\xA2").has_value());
  EXPECT_FALSE(ParseKanjidicLine("\xB0\xA1 3021 U4e9c {no reading}"));
  EXPECT_FALSE(ParseKanjidicLine("\xB0\xA1 U4e9c \xA5").has_value());
  EXPECT_FALSE(ParseKanjidicLine("").has_value());
}

TEST(LoadKanjidic, ReadsTheInstalledFile) {
  const auto readings = LoadKanjidic(kKanjidicPath);
  // Fatal, so the lookups below never run on an empty table.
  ASSERT_GT(readings.size(), 6000u) << "install kanjidic";
  EXPECT_EQ(Utf8(readings.at(U'鬱')), "ウツ");
  EXPECT_EQ(Utf8(readings.at(U'檸')), "ネイ");
  EXPECT_TRUE(LoadKanjidic("/nonexistent/kanjidic").empty());
}

}  // namespace
