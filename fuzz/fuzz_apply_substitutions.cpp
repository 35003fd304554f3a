// A fuzzed table and text: the shipped rewriting agrees with the literal
// scan unit for unit. The input's first byte says how many of the following
// 16-bit units make up the table file (as UTF-16LE), the rest is the text.
// Units are folded onto a small alphabet so that matches are common.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "substitution/ApplySubstitutions.h"
#include "substitution/testing/ReferenceSubstitution.h"

namespace {

char16_t Fold(std::uint16_t raw) {
  static constexpr char16_t kAlphabet[] = u"ab\r\n,c";
  // Mostly the small alphabet; one unit in eight is any unit but NUL.
  if ((raw & 7) == 7) return static_cast<char16_t>(raw);
  return kAlphabet[(raw >> 3) % 6];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::size_t tableUnits = data[0];
  std::u16string units;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    units.push_back(
        Fold(static_cast<std::uint16_t>(data[i] | data[i + 1] << 8)));
  }
  const std::size_t split = std::min(tableUnits, units.size());

  SubstitutionTable table;
  ParseSubstitutionText(units.data(), split, table);
  const std::u16string text = units.substr(split);

  if (ApplySubstitutions(text, table) !=
      ReferenceApplySubstitutions(text.c_str(), table)) {
    std::abort();
  }
  return 0;
}
