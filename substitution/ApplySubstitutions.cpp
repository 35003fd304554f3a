#include "substitution/ApplySubstitutions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/WideText.h"

namespace {

// For every UTF-16 unit, the entries whose pattern contains it, in table
// order. An entry whose pattern lacks the unit at the scan position has no
// match there and leaves the scan where it is, so a pass only needs to
// visit these entries. Kept as one sorted list of (unit, entry) keys.
class UnitIndex {
 public:
  explicit UnitIndex(const SubstitutionTable& table) {
    for (std::uint32_t entry = 0; entry < table.size(); ++entry) {
      const char16_t* pattern = table[entry].pattern;
      for (std::size_t i = 0;
           i < std::size(table[entry].pattern) && pattern[i] != u'\0'; ++i) {
        keys_.push_back(Key(pattern[i], entry));
      }
    }
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  }

  // The first entry at or after `first` whose pattern contains `unit`, or
  // `none` when there is none.
  std::uint32_t NextEntry(char16_t unit, std::uint32_t first,
                          std::uint32_t none) const {
    const auto found =
        std::lower_bound(keys_.begin(), keys_.end(), Key(unit, first));
    if (found == keys_.end() || (*found >> 32) != unit) return none;
    return static_cast<std::uint32_t>(*found);
  }

 private:
  static std::uint64_t Key(char16_t unit, std::uint32_t entry) {
    return (std::uint64_t{unit} << 32) | entry;
  }

  std::vector<std::uint64_t> keys_;
};

template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  return UpToFirstNul(std::u16string_view(field, N));
}

}  // namespace

std::u16string ApplySubstitutions(std::u16string_view text,
                                  const SubstitutionTable& table) {
  text = UpToFirstNul(text);
  std::u16string output;
  output.reserve(text.size());
  if (table.empty()) return output.assign(text);

  const UnitIndex index(table);
  const auto entryCount = static_cast<std::uint32_t>(table.size());
  std::size_t p = 0;
  while (p < text.size()) {
    // One pass: entries that can move the scan, in table order.
    std::uint32_t entry = index.NextEntry(text[p], 0, entryCount);
    while (entry < entryCount) {
      const std::u16string_view pattern = FieldText(table[entry].pattern);
      if (text.substr(p, pattern.size()) == pattern) {
        output += FieldText(table[entry].replacement);
        p += pattern.size();
      } else {
        output.push_back(text[p]);
        ++p;
      }
      if (p == text.size()) return output;
      entry = index.NextEntry(text[p], entry + 1, entryCount);
    }
    output.push_back(text[p]);  // the pass left this unit untested
    ++p;
  }
  return output;
}

std::u16string ApplySubstitutions(std::u16string_view text) {
  return ApplySubstitutions(text, g_substitutionTable);
}
