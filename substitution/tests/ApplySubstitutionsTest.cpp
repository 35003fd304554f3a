/*
 * Checks the table-driven rewriting of UTF-16 text against fixed results and a second
 * implementation. MakeTable turns literal pairs into a table that the tests pass to
 * ApplySubstitutions; the last test fills g_substitutionTable instead and leaves the argument out.
 * Entry order matters: the expected texts fit a scan that tries the entries once in table order,
 * goes on to the next entry after a match, and copies one unit after the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "substitution/ApplySubstitutions.h"
#include "substitution/testing/ReferenceSubstitution.h"

namespace {

SubstitutionTable MakeTable(
    const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
  SubstitutionTable table;
  for (const auto& [pattern, replacement] : entries) {
    SubstitutionEntry entry;
    // copy() writes no terminator, so the zero after the text comes from the entry's initial
    // state. Longer literals are cut at 19 and 49 units.
    pattern.copy(entry.pattern, 19);
    replacement.copy(entry.replacement, 49);
    table.push_back(entry);
  }
  return table;
}

// In the rows of this type, units that match only part of a pattern are used up too. For 'ab' in
// "aab", the first 'a' fits, the second fails and is copied, and the 'b' left over completes
// nothing, so the text stays "aab".
struct RewriteCase {
  std::vector<std::pair<std::u16string, std::u16string>> table;
  std::u16string text;
  std::u16string expected;
};

// The rule's worked examples and edge cases; both the shipped scan and the
// literal reference must give exactly these units.
const RewriteCase kCases[] = {
    {{{u"ab", u"X"}}, u"cabd", u"cXd"},
    {{{u"ab", u"X"}}, u"abcab", u"XcX"},
    {{{u"ab", u"X"}}, u"abab", u"Xab"},
    {{{u"a", u"1"}}, u"aaaa", u"1a1a"},
    {{{u"aa", u"X"}}, u"aaaaa", u"XaX"},
    {{{u"ab", u"X"}}, u"aab", u"aab"},
    {{{u"ba", u"X"}}, u"aba", u"aba"},
    {{{u"abc", u"X"}}, u"ab", u"ab"},
    {{{u"ab", u"X"}, {u"c", u"Y"}}, u"abc", u"XY"},
    {{{u"c", u"Y"}, {u"ab", u"X"}}, u"abc", u"Xc"},
    {{{u"a", u"1"}, {u"b", u"2"}}, u"ab", u"12"},
    {{{u"b", u"2"}, {u"a", u"1"}}, u"ab", u"1b"},
    {{{u"ab", u"X"}, {u"b", u"Y"}}, u"b", u"b"},
    {{{u"ab", u"X"}, {u"ab", u"Y"}}, u"ababab", u"XYab"},
    {{{u"a", u""}}, u"banana", u"bnn"},
    {{{u"", u"X"}}, u"abc", u"abc"},
    {{}, u"abc", u"abc"},
    {{{u"ab", u"X"}}, u"", u""},
    {{{u"は", u"わ"}}, u"こんにちは", u"こんにちわ"},
    {{{u"は", u"わ"}}, u"ははは", u"わはわ"},
    {{{u"ab", u"X"}}, u"ab", u"X"},
    {{{u"ab", u"X"}}, u"cab", u"cX"},
    {{{u"ab", u"X"}}, u"ababab", u"Xabab"},
    {{{u"a", u"b"}, {u"b", u"c"}}, u"ab", u"bc"},
    {{{u"a", u"aa"}}, u"a", u"aa"},
    {{{u"", u"X"}, {u"a", u"1"}}, u"a", u"1"},  // empty pattern: scan stays
    {{{u"ab", u"X"}}, u"a b", u"a b"},
    {{{u"\xD83D\xDE00", u"smile"}}, u"\xD83D\xDE00!", u"smile!"},
    {{{u"\xDE00", u"x"}}, u"\xD83D\xDE00", u"\xD83Dx"},  // unit by unit
    {{{u"Ａ", u"A"}}, u"A", u"A"},                       // no width folding
};

TEST(ApplySubstitutions, GivesTheWorkedExamplesUnitForUnit) {
  for (const auto& c : kCases) {
    const SubstitutionTable table = MakeTable(c.table);
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ApplySubstitutions(c.text, table), c.expected);
    EXPECT_EQ(ReferenceApplySubstitutions(c.text.c_str(), table), c.expected);
  }
}

TEST(ApplySubstitutions, StopsAtTheFirstNulAndLeavesTheInputAlone) {
  const SubstitutionTable table = MakeTable({{u"a", u"1"}});
  // Without the length 4 the constructor would stop at the NUL, and the text would lack its second
  // 'a'.
  const std::u16string text(u"ab\0a", 4);
  const std::u16string before = text;
  EXPECT_EQ(ApplySubstitutions(text, table), u"1b");
  EXPECT_EQ(text, before);
}

// What the rewriting builds from a table is kept between calls; a table
// changed in place, or another one at the same address, must still count.
TEST(ApplySubstitutions, FollowsATableChangedBetweenCalls) {
  SubstitutionTable table = MakeTable({{u"ab", u"X"}, {u"c", u"Y"}});
  EXPECT_EQ(ApplySubstitutions(u"abc", table), u"XY");
  table[1].replacement[0] = u'Z';
  EXPECT_EQ(ApplySubstitutions(u"abc", table), u"XZ");
  table[0].pattern[1] = u'\0';  // 'ab' becomes 'a'
  EXPECT_EQ(ApplySubstitutions(u"abc", table), u"XbZ");
  table.push_back(MakeTable({{u"b", u"W"}})[0]);
  EXPECT_EQ(ApplySubstitutions(u"abc", table), u"XWc");
  // Three entries again, as after the push_back, so the count alone cannot reveal this change.
  table = MakeTable({{u"c", u"1"}, {u"c", u"2"}, {u"x", u"3"}});
  EXPECT_EQ(ApplySubstitutions(u"cc", table), u"12");
}

TEST(ApplySubstitutions, UsesTheProgramTableByDefault) {
  g_substitutionTable = MakeTable({{u"今日", u"きょう"}});
  EXPECT_EQ(ApplySubstitutions(u"今日は"), u"きょうは");
  // The table is global, so emptying it also keeps this entry from later tests.
  g_substitutionTable.clear();
  EXPECT_EQ(ApplySubstitutions(u"今日は"), u"今日は");
}

}  // namespace
