// What the rewriting needs from a substitution table, built once: its
// patterns and replacements measured and packed, the units found in some
// pattern, and the index of entries by unit. It keeps its own copy of the
// texts, so it stays valid whatever happens to the table it was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "substitution/SubstitutionTable.h"
#include "substitution/UnitIndex.h"

class PreparedSubstitutions {
 public:
  explicit PreparedSubstitutions(const SubstitutionTable& table,
                                 const UnitIndexLimits& limits = {});

  // Whether `table` has exactly the patterns and replacements, in order,
  // that this was made from (numbers play no part in the rewriting).
  bool IsFor(const SubstitutionTable& table) const;

  // The one-turn-per-entry scan of `text` (taken whole, NULs included):
  // see ApplySubstitutions.
  std::u16string Rewrite(std::u16string_view text) const;

  const UnitIndex& IndexOfUnits() const { return index_; }

 private:
  struct PackedEntry {
    std::size_t start;  // of the pattern in texts_; the replacement follows
    std::uint8_t patternLength;
    std::uint8_t replacementLength;
  };

  std::u16string_view Pattern(const PackedEntry& entry) const {
    return std::u16string_view(texts_).substr(entry.start, entry.patternLength);
  }
  std::u16string_view Replacement(const PackedEntry& entry) const {
    return std::u16string_view(texts_).substr(entry.start + entry.patternLength,
                                              entry.replacementLength);
  }

  template <typename Index>
  std::u16string RewriteBy(const Index& index, std::u16string_view text) const;

  std::u16string texts_;
  std::vector<PackedEntry> entries_;
  // Units that occur in no pattern: every pass at them only copies them.
  std::vector<bool> inSomePattern_;
  UnitIndex index_;
};
