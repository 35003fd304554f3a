// Any bytes as a DataFile.ini: the parser never reads out of bounds, and
// every entry keeps its texts NUL-terminated, space-free and within limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "substitution/SubstitutionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  SubstitutionTable table;
  const int count = ParseSubstitutionBytes(
      std::string_view(reinterpret_cast<const char*>(data), size), table);
  if (count != static_cast<int>(table.size())) std::abort();
  for (const SubstitutionEntry& entry : table) {
    const std::u16string_view pattern(entry.pattern);
    const std::u16string_view replacement(entry.replacement);
    if (pattern.size() > 19 || replacement.size() > 49) std::abort();
    if (pattern.find(u' ') != pattern.npos) std::abort();
    if (replacement.find(u' ') != replacement.npos) std::abort();
  }
  return 0;
}
