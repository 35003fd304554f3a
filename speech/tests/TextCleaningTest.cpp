/*
 * Checks CleanSpeechText in three ways: against a table of worked results, against
 * CleanSpeechTextLiterally on every short text over a four-unit alphabet, and against it on long
 * random texts. Both functions edit their argument in place, so the tests call them through
 * wrappers that work on a copy. The table is run through both, which ties the reference to the
 * same expected results before the other tests rely on it.
 */
#include "speech/TextCleaning.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "speech/testing/LiteralCleaning.h"

namespace {

// Spells a text with CR, LF and DOT (U+30FB) as single letters.
std::u16string Spelled(std::string_view letters) {
  std::u16string text;
  for (const char letter : letters) {
    switch (letter) {
      case 'R':
        text += u'\r';
        break;
      case 'L':
        text += u'\n';
        break;
      case 'D':
        text += u'\u30FB';
        break;
      default:
        text += static_cast<char16_t>(letter);
    }
  }
  return text;
}

std::u16string Cleaned(std::u16string text) {
  CleanSpeechText(text);
  return text;
}

std::u16string CleanedLiterally(std::u16string text) {
  CleanSpeechTextLiterally(text);
  return text;
}

struct CleaningCase {
  const char* given;  // R = CR, L = LF, D = katakana middle dot
  const char* spoken;
};

TEST(TextCleaningTest, RuleTable) {
  const std::vector<CleaningCase> cases = {
      {"aRLb", "ab"},     {"aRLbRLc", "abc"}, {"RL", ""},
      {"RLRL", "RL"},     {"RLRLRL", "RL"},   {"RLRLRLRL", "RLRL"},
      {"aRLRLb", "aRLb"}, {"D", ""},          {"DD", "D"},
      {"DDD", "D"},       {"aDDb", "aDb"},    {"RLDa", "Da"},
      {"DRL", ""},        {"RDL", "RL"},      {"La", "La"},
      {"RRL", "R"},       {"aLRLb", "aLb"},   {"xDRLDy", "xDy"},
      {"", ""},           {"R", "R"},         {"L", "L"},
      {"aR", "aR"},       {"DDDD", "DD"},
  };
  for (const CleaningCase& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(Cleaned(Spelled(c.given)), Spelled(c.spoken));
    EXPECT_EQ(CleanedLiterally(Spelled(c.given)), Spelled(c.spoken));
  }
}

constexpr char16_t kAlphabet[] = {u'\r', u'\n', u'\u30FB', u'a'};

// Counts through all texts of 0 to 9 units, 349525 in all, with `digits` as a base-4 number whose
// lowest place comes first.
TEST(TextCleaningTest, AgreesWithTheLiteralRuleOnEveryShortText) {
  constexpr int kLongest = 9;
  std::u16string text;
  for (int length = 0; length <= kLongest; ++length) {
    std::vector<int> digits(length, 0);
    for (;;) {
      text.clear();
      for (int digit : digits) text += kAlphabet[digit];
      ASSERT_EQ(Cleaned(text), CleanedLiterally(text));
      // Adds one with carry: {3, 0} becomes {0, 1}, while {3, 3} carries past the last place, so
      // `place` equals `length` and this length is finished. Length 0 ends after its single empty
      // text.
      int place = 0;
      while (place < length && ++digits[place] == 4) digits[place++] = 0;
      if (place == length) break;
    }
  }
}

TEST(TextCleaningTest, AgreesWithTheLiteralRuleOnRandomLongTexts) {
  std::mt19937 random(2012);
  // The weight of 'a' stays 1.0, so the weights never sum to zero even when the other three are
  // drawn as 0.
  for (int round = 0; round < 2000; ++round) {
    // Each text gets its own mix, so that long runs of one unit appear.
    std::discrete_distribution<int> unit(
        {static_cast<double>(random() % 8), static_cast<double>(random() % 8),
         static_cast<double>(random() % 8), 1.0});
    std::u16string text(random() % 600, u'a');
    for (char16_t& u : text) u = kAlphabet[unit(random)];
    ASSERT_EQ(Cleaned(text), CleanedLiterally(text)) << "round " << round;
  }
}

}  // namespace
