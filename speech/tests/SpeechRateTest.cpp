#include "speech/SpeechRate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RateCase {
  std::u16string speedText;
  std::int32_t rate;
};

TEST(SpeechRateTest, SpeedTextsAndTheirRates) {
  const std::vector<RateCase> cases = {
      {u"5", 5},
      {u"-3", -3},
      {u" 7x", 7},
      {u"+2", 2},
      {u"", 0},
      {u"abc", 0},
      {u"１０", 10},                 // full-width digits
      {u"15", 15},                   // not limited to the up-down range
      {u"123456789012", 123456789},  // only the first nine units count
      {u"-999999999", -99999999},
      {u"        5", 5},    // nine units, the digit last
      {u"         5", 0},   // the digit is the tenth unit
      {u"\u3000\t-4", -4},  // ideographic space and tab are white space
      {u"\u200B4", 0},      // a zero-width space is not
      {u"+-5", 0},
      {u"-", 0},
      {u"\u0663\u0664", 34},  // Arabic-Indic digits
      {u"\u0E51\u0E52", 12},  // Thai digits
      {std::u16string(u"\0"
                      u"5",
                      2),
       0},
  };
  for (const RateCase& c : cases) {
    EXPECT_EQ(RateFromSpeedText(c.speedText), c.rate)
        << "text of " << c.speedText.size() << " units";
  }
}

}  // namespace
