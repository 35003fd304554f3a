/*
 * Checks how voice tokens are filtered and ordered by their attribute strings. A fixed catalog of
 * parsed tokens is matched against required and optional attributes, and the result is compared as
 * a list of catalog positions. A separate test parses a string with stray semicolons and formats
 * it back.
 */
#include "speech/japanese/engine/TokenAttributes.h"

#include <gtest/gtest.h>

namespace {

TokenAttributes Voice(std::u16string_view attributes) {
  return ParseTokenAttributes(attributes);
}

// The expected lists hold positions in this vector, so inserting a token before others shifts the
// numbers in the cases below.
const std::vector<TokenAttributes> kCatalog = {
    Voice(u"Language=409;Gender=Female;Name=English Female"),   // 0
    Voice(u"Language=411;Gender=Male;Name=Japanese Male"),      // 1
    Voice(u"Language=411;Gender=Female;Name=Japanese Female"),  // 2
    Voice(u"Language=411;Name=Japanese Unknown;Age=Child"),     // 3
    Voice(u"Language=411;Gender=Female;Age=Child;Name=Girl"),   // 4
};

struct EnumCase {
  const char* name;
  const char16_t* required;
  const char16_t* optional;
  std::vector<std::size_t> expected;
};

class EnumerationOrder : public testing::TestWithParam<EnumCase> {};

TEST_P(EnumerationOrder, ListsMatchingTokensInPlatformOrder) {
  const EnumCase& c = GetParam();
  EXPECT_EQ(OrderMatchingTokens(kCatalog, c.required, c.optional), c.expected);
}

// Tokens that tie on the optional attributes keep catalog order, as 2 before 4 and 1 before 3 in
// the first case. With Age=Child;Gender=Female, token 3 has only the first and still precedes 2,
// which has only the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnumerationOrder,
    testing::Values(
        EnumCase{"JapaneseFemaleFirst",
                 u"Language=411",
                 u"Gender=Female;",
                 {2, 4, 1, 3}},
        EnumCase{"TrailingSemicolonHarmless",
                 u"Language=411;",
                 u"Gender=Female",
                 {2, 4, 1, 3}},
        EnumCase{"NothingRequiredListsAll", u"", u"", {0, 1, 2, 3, 4}},
        EnumCase{"EveryRequiredAttributeCounts",
                 u"Language=411;Gender=Female",
                 u"",
                 {2, 4}},
        EnumCase{"NoTokenMatches", u"Language=412", u"Gender=Female", {}},
        EnumCase{
            "CaseIgnored", u"language=411", u"GENDER=female", {2, 4, 1, 3}},
        EnumCase{"NameAloneMeansPresent", u"Age", u"", {3, 4}},
        EnumCase{"FirstOptionalWeighsMost",
                 u"Language=411",
                 u"Age=Child;Gender=Female",
                 {4, 3, 2, 1}},
        EnumCase{"SpacesAroundEntriesIgnored",
                 u" Language = 411 ; ",
                 u"Gender=Male",
                 {1, 2, 3, 4}},
        EnumCase{"ValueMustMatchWhole", u"Language=41", u"", {}}),
    [](const testing::TestParamInfo<EnumCase>& caseInfo) {
      // Becomes part of the test's name, so it must be unique here and hold only letters and
      // digits.
      return std::string(caseInfo.param.name);
    });

TEST(TokenAttributes, ParseSkipsEmptyEntriesAndFormatsBack) {
  const TokenAttributes parsed =
      ParseTokenAttributes(u";;Language=411;;Name=A B;");
  // Only the two filled entries count; the space in "A B" belongs to the value.
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(FormatTokenAttributes(parsed), u"Language=411;Name=A B");
}

}  // namespace
