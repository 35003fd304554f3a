// A fuzzed table and text: the shipped rewriting agrees with the literal
// scan unit for unit. Input: one byte that picks how the index of entries
// by unit is built, two bytes (little-endian) that say how many of the
// following 16-bit units make up the table file (as UTF-16LE), the rest is
// the text. Units are folded onto a small alphabet so that matches are
// common.
//
// The index byte's low two bits: 0, the program's own path
// (ApplySubstitutions with its default index and the table kept between
// calls); 1, per-unit lists without bit sets; 2, bit sets for every unit
// found in at least 1 + ((byte >> 2) & 7) patterns; 3, bit sets for the
// commonest units only, as many as ((byte >> 2) & 7) fit in the budget.
// In modes 1 to 3 the table's entries are repeated 1 << (byte >> 5) times,
// so that bit sets span several words, which a table within the 4,096-byte
// input could not reach by itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "substitution/ApplySubstitutions.h"
#include "substitution/PreparedSubstitutions.h"
#include "substitution/testing/ReferenceSubstitution.h"

namespace {

// Mostly the small alphabet; one unit in eight is any unit but NUL, or
// with `narrow` any of U+0001 to U+00FF.
char16_t Fold(std::uint16_t raw, bool narrow) {
  static constexpr char16_t kAlphabet[] = u"ab\r\n,c";
  if ((raw & 7) == 7) {
    return narrow ? static_cast<char16_t>(1 + (raw >> 3) % 255)
                  : static_cast<char16_t>(raw);
  }
  return kAlphabet[(raw >> 3) % 6];
}

UnitIndexLimits LimitsFor(std::uint8_t shape, const SubstitutionTable& table) {
  UnitIndexLimits limits;
  limits.perUnitListsFromUnits = 0;
  const std::size_t bitsetBytes = (table.size() + 63) / 64 * 8;
  switch (shape & 3) {
    case 1:
      limits.bitsetBudgetBytes = 0;
      break;
    case 2:
      limits.bitsetFromEntries = 1 + ((shape >> 2) & 7);
      limits.bitsetBudgetBytes = SIZE_MAX;
      break;
    default:
      limits.bitsetFromEntries = 1;
      limits.bitsetBudgetBytes = ((shape >> 2) & 7) * bitsetBytes;
      break;
  }
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t shape = data[0];
  const std::size_t tableUnits = data[1] | data[2] << 8;
  // The per-unit lists span the units from the lowest to the highest in a
  // pattern: a narrow range for the table keeps each run fast, while the
  // text's units fall below and above it.
  const bool narrowTable = (shape & 3) != 0;
  std::u16string units;
  for (std::size_t i = 3; i + 1 < size; i += 2) {
    const auto raw = static_cast<std::uint16_t>(data[i] | data[i + 1] << 8);
    units.push_back(Fold(raw, narrowTable && units.size() < tableUnits));
  }
  const std::size_t split = std::min(tableUnits, units.size());

  SubstitutionTable table;
  ParseSubstitutionText(units.data(), split, table);
  if (narrowTable) {
    const SubstitutionTable once = table;
    for (int copy = 1; copy < 1 << (shape >> 5); ++copy) {
      table.insert(table.end(), once.begin(), once.end());
    }
  }
  const std::u16string text = units.substr(split);
  const std::u16string expected =
      ReferenceApplySubstitutions(text.c_str(), table);

  if ((shape & 3) == 0) {
    if (ApplySubstitutions(text, table) != expected) std::abort();
  } else if (PreparedSubstitutions(table, LimitsFor(shape, table))
                 .Rewrite(text) != expected) {
    std::abort();
  }
  return 0;
}
