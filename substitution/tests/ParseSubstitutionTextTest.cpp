/*
 * Pins down how table text is split into lines and fields, first as UTF-16 units and then as raw
 * bytes. Most unit tests go through Parse, which starts from an empty table, and read the
 * fixed-size fields back as strings through Pattern and Replacement. The byte tests build their
 * input with Utf16LeBytes and call ParseSubstitutionBytes, whose results follow the same line
 * rules. A line counts only once its CR LF has been seen, so nearly every input here ends with
 * one.
 */
#include <gtest/gtest.h>

#include <string>

#include "substitution/SubstitutionTable.h"

namespace {

SubstitutionTable Parse(std::u16string_view text) {
  SubstitutionTable table;
  const int count = ParseSubstitutionText(text.data(), text.size(), table);
  // Holds only because the table starts empty: the returned count covers the lines of this call,
  // not the table's size.
  EXPECT_EQ(count, static_cast<int>(table.size()));
  return table;
}

// Building the string from the array stops at the first NUL, so stray units after it would go
// unseen here. FieldsAreZeroFilledAfterTheText looks at those units one by one.
std::u16string Pattern(const SubstitutionEntry& entry) { return entry.pattern; }
std::u16string Replacement(const SubstitutionEntry& entry) {
  return entry.replacement;
}

struct LineCase {
  const char* name;
  std::u16string line;  // before its CR LF
  std::int32_t number;
  std::u16string pattern;
  std::u16string replacement;
};

TEST(ParseSubstitutionText, OneLineGivesTheseFields) {
  const LineCase cases[] = {
      {"plain", u"1,今日,きょう", 1, u"今日", u"きょう"},
      {"spaces vanish, fourth field ignored", u"2 , 明 日 , あした , memo", 2,
       u"明日", u"あした"},
      {"empty line", u"", 0, u"", u""},
      {"no comma: all in the first field", u"42abc", 42, u"", u""},
      {"comma right after a separator starts the pattern", u"5,,a,b", 5, u",a",
       u"b"},
      {"comma right after a separator starts the replacement", u"5,a,,b", 5,
       u"a", u",b"},
      {"trailing comma leaves the replacement empty", u"5,a,", 5, u"a", u""},
      {"space after a separator is dropped, next comma separates", u"5, ,a", 5,
       u"", u"a"},
      {"other white space stays", u"1,\t明\u3000日\u00A0,x", 1,
       u"\t明\u3000日\u00A0", u"x"},
      {"pattern keeps 19 units", u"1," + std::u16string(25, u'p') + u",r", 1,
       std::u16string(19, u'p'), u"r"},
      {"19 counted after spaces",
       u"1," + std::u16string(10, u' ') + std::u16string(19, u'p') + u",r", 1,
       std::u16string(19, u'p'), u"r"},
      {"replacement keeps 49 units", u"1,p," + std::u16string(60, u'r'), 1,
       u"p", std::u16string(49, u'r')},
      {"cut may split a surrogate pair",
       u"1," + std::u16string(18, u'p') + u"\U0001F600", 1,
       std::u16string(18, u'p') + u"\xD83D", u""},
      {"a lone CR is an ordinary unit", u"1,a,b\r", 1, u"a", u"b\r"},
      {"a lone LF is an ordinary unit", u"1,a\n,b", 1, u"a\n", u"b"},
      {"number: sign and leading white space", u" -7x,a,b", -7, u"a", u"b"},
      {"number: full-width digits", u"\uFF11\uFF12,a,b", 12, u"a", u"b"},
      {"number: clamped", u"99999999999,a,b", 2147483647, u"a", u"b"},
      {"number: no digits", u"x1,a,b", 0, u"a", u"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SubstitutionTable table = Parse(c.line + u"\r\n");
    // ASSERT rather than EXPECT, since the lines below index the first entry.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].number, c.number);
    EXPECT_EQ(Pattern(table[0]), c.pattern);
    EXPECT_EQ(Replacement(table[0]), c.replacement);
  }
}

TEST(ParseSubstitutionText, FieldsAreZeroFilledAfterTheText) {
  const SubstitutionTable table = Parse(u"1,ab,c\r\n");
  ASSERT_EQ(table.size(), 1u);
  // "ab" fills units 0 and 1, so the zeros must start at index 2; the one-unit replacement is
  // checked from index 1.
  for (std::size_t i = 2; i < std::size(table[0].pattern); ++i) {
    EXPECT_EQ(table[0].pattern[i], u'\0');
  }
  for (std::size_t i = 1; i < std::size(table[0].replacement); ++i) {
    EXPECT_EQ(table[0].replacement[i], u'\0');
  }
}

TEST(ParseSubstitutionText, OnlyCrLfEndsALine) {
  // With no CR LF anywhere, neither LF ends a line and the whole text yields no entry.
  EXPECT_TRUE(Parse(u"1,a,b\n2,c,d\n").empty());
  EXPECT_TRUE(Parse(u"1,a,b").empty());

  const SubstitutionTable lastUnended = Parse(u"1,a,b\r\n2,c,d");
  ASSERT_EQ(lastUnended.size(), 1u);
  EXPECT_EQ(Pattern(lastUnended[0]), u"a");

  const SubstitutionTable emptyLines = Parse(u"\r\n1,a,b\r\n\r\n");
  ASSERT_EQ(emptyLines.size(), 3u);
  EXPECT_EQ(Pattern(emptyLines[0]), u"");
  EXPECT_EQ(Pattern(emptyLines[1]), u"a");
  EXPECT_EQ(Pattern(emptyLines[2]), u"");

  // CR CR LF: the first CR belongs to the line.
  const SubstitutionTable crCrLf = Parse(u"1,a,b\r\r\n");
  ASSERT_EQ(crCrLf.size(), 1u);
  EXPECT_EQ(Replacement(crCrLf[0]), u"b\r");
}

TEST(ParseSubstitutionText, ALineKeepsOnly257UnitsAndTheNextLineIsWhole) {
  // The pattern field starts at unit 3 of the line; put the replacement
  // beyond unit 257 so that it is dropped.
  std::u16string longLine = u"1,a," + std::u16string(300, u'r');
  // The replacement starts at unit 5, so 253 of the 300 'r' units lie within the 257 kept. The
  // field limit of 49 then decides the result.
  const SubstitutionTable table = Parse(longLine + u"\r\n2,b,c\r\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(Replacement(table[0]), std::u16string(49, u'r'));
  EXPECT_EQ(Pattern(table[1]), u"b");

  // The '1' and 255 zeros take units 1 to 256 and the comma is unit 257, so 'a' at unit 258 is
  // lost. The huge number is clamped to the largest 32-bit value.
  std::u16string cutBeforeReplacement =
      u"1" + std::u16string(255, u'0') + u",a,b";  // comma is unit 257
  const SubstitutionTable cut = Parse(cutBeforeReplacement + u"\r\n");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(Pattern(cut[0]), u"");  // the comma at unit 257 is kept, 'a' not
  EXPECT_EQ(cut[0].number, 2147483647);
}

TEST(ParseSubstitutionText, AppendsAndReturnsTheCount) {
  SubstitutionTable table;
  const std::u16string text = u"1,a,b\r\n2,c,d\r\n";
  EXPECT_EQ(ParseSubstitutionText(text.data(), text.size(), table), 2);
  // The second call returns 2 again, not 4, although it adds to the entries already there.
  EXPECT_EQ(ParseSubstitutionText(text.data(), text.size(), table), 2);
  EXPECT_EQ(table.size(), 4u);
}

// Writes the low byte of each unit first, whatever the machine's own byte order: '1' becomes 31 00
// and 今 (U+4ECA) becomes CA 4E.
std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(ParseSubstitutionBytes, TakesLittleEndianPairsUpToTheFirstNul) {
  SubstitutionTable table;
  EXPECT_EQ(ParseSubstitutionBytes(
                Utf16LeBytes(u"1,今日,きょう\r\n2,a,b\r\n") + "\x01", table),
            2);  // the odd last byte is ignored
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(Pattern(table[0]), u"今日");

  table.clear();
  std::u16string withNul = u"1,a,b\r\n2,c";
  withNul.push_back(u'\0');
  withNul += u",d\r\n3,e,f\r\n";
  // The NUL cuts the text after "2,c", which leaves the second line without its CR LF, so only the
  // first counts.
  EXPECT_EQ(ParseSubstitutionBytes(Utf16LeBytes(withNul), table), 1);

  table.clear();
  const SubstitutionTable plain = [] {
    SubstitutionTable t;
    ParseSubstitutionBytes(Utf16LeBytes(u"7,a,b\r\n"), t);
    return t;
  }();
  // The mark becomes the first unit of the number field, ahead of the '7'. Only the pattern and
  // replacement are compared; the number is left out.
  ParseSubstitutionBytes(Utf16LeBytes(u"\uFEFF7,a,b\r\n"), table);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(Pattern(table[0]), Pattern(plain[0]));  // BOM is not special
  EXPECT_EQ(Replacement(table[0]), Replacement(plain[0]));

  table.clear();  // UTF-8 has no zero bytes, so no unit is CR
  // Bytes are taken in pairs, so '1' and ',' (31 2C) form the single unit 0x2C31, and CR never
  // stands alone as 0x000D.
  EXPECT_EQ(ParseSubstitutionBytes("1,a,b\r\n2,c,d\r\n", table), 0);
}

}  // namespace
