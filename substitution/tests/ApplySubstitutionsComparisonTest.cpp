// The shipped scan against the literal reference on generated tables and
// texts over small alphabets, where partial matches, back-to-back
// occurrences and equal patterns are common.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <variant>

#include "substitution/ApplySubstitutions.h"
#include "substitution/PreparedSubstitutions.h"
#include "substitution/testing/ReferenceSubstitution.h"
#include "substitution/testing/WideSpreadTable.h"

namespace {

std::u16string RandomText(std::mt19937& random, std::u16string_view alphabet,
                          std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::u16string text(length(random), u'\0');
  for (char16_t& unit : text) unit = alphabet[pick(random)];
  return text;
}

SubstitutionTable RandomTable(std::mt19937& random,
                              std::u16string_view alphabet,
                              std::size_t maxEntries, std::size_t maxPattern) {
  std::uniform_int_distribution<std::size_t> entries(0, maxEntries);
  SubstitutionTable table(entries(random));
  for (SubstitutionEntry& entry : table) {
    RandomText(random, alphabet, maxPattern).copy(entry.pattern, 19);
    RandomText(random, u"XYZ", 3).copy(entry.replacement, 49);
  }
  return table;
}

void ExpectSameAsReference(const std::u16string& text,
                           const SubstitutionTable& table) {
  const std::u16string expected =
      ReferenceApplySubstitutions(text.c_str(), table);
  const std::u16string actual = ApplySubstitutions(text, table);
  if (actual != expected) {
    std::string description =
        "text '" + std::string(text.begin(), text.end()) + "', table";
    for (const auto& entry : table) {
      const std::u16string p = entry.pattern, r = entry.replacement;
      description += " '" + std::string(p.begin(), p.end()) + "'->'" +
                     std::string(r.begin(), r.end()) + "'";
    }
    FAIL() << description;
  }
}

TEST(ApplySubstitutionsComparison, AgreesOnRandomSmallAlphabetCases) {
  std::mt19937 random(20121222);
  for (int round = 0; round < 100000; ++round) {
    const std::u16string_view alphabet = round % 2 ? u"ab" : u"abc";
    const SubstitutionTable table = RandomTable(random, alphabet, 5, 4);
    ExpectSameAsReference(RandomText(random, alphabet, 24), table);
    if (HasFatalFailure() || HasFailure()) return;
  }
}

TEST(ApplySubstitutionsComparison, AgreesOnLongPatternsAndBigTables) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const SubstitutionTable table = RandomTable(random, u"abcd", 60, 19);
    ExpectSameAsReference(RandomText(random, u"abcd", 400), table);
    if (HasFailure()) return;
  }
}

// Long texts, where the output grows and runs of units found in no pattern
// are copied whole.
TEST(ApplySubstitutionsComparison,
     AgreesOnTextsOfSeveralTensOfThousandsOfUnits) {
  std::mt19937 random(99);
  for (int round = 0; round < 40; ++round) {
    const SubstitutionTable table = RandomTable(random, u"abc", 8, 4);
    std::u16string text = RandomText(random, u"abc", 4000);
    while (text.size() < 40000) text += RandomText(random, u"abc", 4000);
    ExpectSameAsReference(text, table);
    if (HasFailure()) return;
  }
}

// Long texts with big tables, where a unit occurs in hundreds of patterns.
TEST(ApplySubstitutionsComparison, AgreesOnLongTextsWithHundredsOfEntries) {
  std::mt19937 random(5);
  for (int round = 0; round < 8; ++round) {
    const SubstitutionTable table = RandomTable(random, u"abcde", 400, 5);
    std::u16string text;
    while (text.size() < 20000) text += RandomText(random, u"abcde", 2000);
    ExpectSameAsReference(text, table);
    if (HasFailure()) return;
  }
}

// Every way the index of entries by unit can be built: the sorted list,
// per-unit lists alone, a bit set for every unit, and a budget that gives a
// bit set to the commonest unit only. Up to 200 entries make bit sets span
// several words.
TEST(ApplySubstitutionsComparison, AgreesWhateverTheIndexIsBuiltFrom) {
  struct Shape {
    const char* name;
    bool perUnitLists;
    std::size_t bitsetFromEntries;
    std::size_t bitsetBudgetBitsets;  // SIZE_MAX: no limit
  };
  const Shape shapes[] = {
      {"sorted list", false, 64, 0},
      {"per-unit lists only", true, 64, 0},
      {"a bit set for every unit", true, 1, SIZE_MAX},
      {"a bit set for the commonest unit", true, 1, 1},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::mt19937 random(31);
    for (int round = 0; round < 400; ++round) {
      const SubstitutionTable table =
          RandomTable(random, round % 2 ? u"abcd" : u"ab", 200, 6);
      if (table.empty()) continue;
      UnitIndexLimits limits;
      limits.perUnitListsFromUnits = shape.perUnitLists ? 0 : SIZE_MAX;
      limits.bitsetFromEntries = shape.bitsetFromEntries;
      const std::size_t bitsetBytes = (table.size() + 63) / 64 * 8;
      limits.bitsetBudgetBytes = shape.bitsetBudgetBitsets == SIZE_MAX
                                     ? SIZE_MAX
                                     : shape.bitsetBudgetBitsets * bitsetBytes;
      const PreparedSubstitutions prepared(table, limits);
      const auto* perUnit = std::get_if<PerUnitIndex>(&prepared.IndexOfUnits());
      ASSERT_EQ(perUnit != nullptr, shape.perUnitLists);
      const bool anyUnit = std::any_of(
          table.begin(), table.end(),
          [](const SubstitutionEntry& e) { return e.pattern[0] != u'\0'; });
      if (perUnit != nullptr && shape.bitsetBudgetBitsets > 0 && anyUnit) {
        ASSERT_GT(perUnit->BitsetCount(), 0u);
      }
      const std::u16string text = RandomText(random, u"abcd", 300);
      ASSERT_EQ(prepared.Rewrite(text),
                ReferenceApplySubstitutions(text.c_str(), table));
    }
  }
}

// A table too wide for a bit set per common unit: 8,000 patterns of 19
// units from 2,000, so nearly every unit is in 64 or more of them. Within
// the default budget only some units get one; the rest answer from lists.
TEST(ApplySubstitutionsComparison,
     AgreesOnAWideTableThatOutgrowsTheBitsetBudget) {
  const SubstitutionTable table = MakeWideSpreadTable(8000, 19, 2000, 3);
  const PreparedSubstitutions prepared(table);
  const auto& index = std::get<PerUnitIndex>(prepared.IndexOfUnits());
  EXPECT_GT(index.BitsetCount(), 0u);
  EXPECT_LT(index.BitsetCount(), 1500u);
  const std::u16string text = MakeWideSpreadText(3000, 2000, 4);
  EXPECT_EQ(ApplySubstitutions(text, table),
            ReferenceApplySubstitutions(text.c_str(), table));
}

// Every text of up to 7 units over {a, b} against a few fixed tables that
// mix equal, overlapping and nested patterns.
TEST(ApplySubstitutionsComparison, AgreesOnEveryShortText) {
  const auto entry = [](std::u16string p, std::u16string r) {
    SubstitutionEntry e;
    p.copy(e.pattern, 19);
    r.copy(e.replacement, 49);
    return e;
  };
  const SubstitutionTable tables[] = {
      {entry(u"ab", u"X"), entry(u"ab", u"Y")},
      {entry(u"a", u"1"), entry(u"ba", u""), entry(u"aab", u"Z")},
      {entry(u"", u"E"), entry(u"bb", u"B"), entry(u"b", u"c")},
      {entry(u"aba", u"X"), entry(u"a", u"Y"), entry(u"aba", u"Z")},
  };
  for (const auto& table : tables) {
    for (int length = 0; length <= 7; ++length) {
      for (int bits = 0; bits < (1 << length); ++bits) {
        std::u16string text;
        for (int i = 0; i < length; ++i) {
          text.push_back(bits & (1 << i) ? u'b' : u'a');
        }
        ExpectSameAsReference(text, table);
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
