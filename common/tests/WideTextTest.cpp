#include "common/WideText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct NumberCase {
  const char16_t* text;
  std::int32_t expected;
};

TEST(ParseWideInteger, ReadsLikeWindowsWcstolInBase10) {
  const NumberCase cases[] = {
      {u"5", 5},
      {u"-3", -3},
      {u" 7x", 7},
      {u"+2", 2},
      {u"", 0},
      {u"abc", 0},
      {u"\uFF11\uFF10", 10},  // full-width digits
      {u"\u0663\u0664", 34},  // Arabic-Indic digits
      {u"\u0E55", 5},         // Thai digit five
      {u"\t\u3000 42", 42},   // tab, ideographic space, space
      {u"+-1", 0},            // one sign only
      {u"- 1", 0},            // no space after the sign
      {u"12a34", 12},
      {u"2147483647", std::numeric_limits<std::int32_t>::max()},
      {u"2147483648", std::numeric_limits<std::int32_t>::max()},
      {u"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {u"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
      {u"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
      {u"\u00A0\u20281", 1},
      {u"\u200B1", 0},  // zero-width space is not white space
      {u"\uFF0D1", 0},  // a full-width minus is not a sign
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseWideInteger(c.text), c.expected)
        << "for " << std::u16string(c.text).size() << " units";
  }
}

TEST(WideDigitValue, EveryRunHoldsTenDigits) {
  EXPECT_EQ(WideDigitValue(u'0'), 0);
  EXPECT_EQ(WideDigitValue(u'9'), 9);
  EXPECT_EQ(WideDigitValue(0xFF19), 9);
  EXPECT_EQ(WideDigitValue(0x1819), 9);
  EXPECT_EQ(WideDigitValue(0x181A), -1);  // just past the Mongolian run
  EXPECT_EQ(WideDigitValue(0x065F), -1);  // just before Arabic-Indic
  EXPECT_EQ(WideDigitValue(u'/'), -1);
  EXPECT_EQ(WideDigitValue(u':'), -1);
}

TEST(BoundedLength, StopsAtTheFirstNulAndTreatsNullAsEmpty) {
  EXPECT_EQ(BoundedLength(nullptr), 0u);
  EXPECT_EQ(BoundedLength(u""), 0u);
  const char16_t text[] = {u'a', u'b', 0, u'c', 0};
  EXPECT_EQ(BoundedLength(text), 2u);
  EXPECT_EQ(UpToFirstNul(std::u16string_view(text, 4)), u"ab");
  EXPECT_EQ(UpToFirstNul(u"abc"), u"abc");
}

}  // namespace
