// Tables whose patterns draw on units spread over a wide range, so that
// nearly every unit of the range is found in many patterns: the shape that
// makes per-unit bit sets costly. Used by the memory test and the benchmark.
#pragma once

#include <cstddef>
#include <random>
#include <string>

#include "substitution/SubstitutionTable.h"

// The first unit of the range; ranges of up to 55,000 units stay below the
// surrogates.
inline constexpr char16_t kWideSpreadFirstUnit = 0x0100;

// `entries` entries, each pattern of `patternUnits` units drawn from
// `unitRange` units, each replacement of one to nine hiragana.
inline SubstitutionTable MakeWideSpreadTable(std::size_t entries,
                                             std::size_t patternUnits,
                                             char16_t unitRange,
                                             unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> unit(0, unitRange - 1);
  std::uniform_int_distribution<int> kana(0, 79);
  std::uniform_int_distribution<int> replacementUnits(1, 9);
  SubstitutionTable table(entries);
  for (SubstitutionEntry& entry : table) {
    for (std::size_t i = 0; i < patternUnits && i < 19; ++i) {
      entry.pattern[i] =
          static_cast<char16_t>(kWideSpreadFirstUnit + unit(random));
    }
    const int length = replacementUnits(random);
    for (int i = 0; i < length; ++i) {
      entry.replacement[i] = static_cast<char16_t>(u'あ' + kana(random));
    }
  }
  return table;
}

// A text of `length` units drawn from the same range.
inline std::u16string MakeWideSpreadText(std::size_t length, char16_t unitRange,
                                         unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> unit(0, unitRange - 1);
  std::u16string text(length, u'\0');
  for (char16_t& u : text) {
    u = static_cast<char16_t>(kWideSpreadFirstUnit + unit(random));
  }
  return text;
}
