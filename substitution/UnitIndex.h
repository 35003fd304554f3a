// Which table entries have a pattern that contains a given unit: the index
// that lets the rewriting visit, in one pass, only the entries that can move
// the scan. An entry whose pattern lacks the unit at the scan position has
// no match there and leaves the scan where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "substitution/SubstitutionTable.h"

inline constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

// Where the index spends memory. Bit sets make the next-entry question fast
// for units found in many patterns, but each costs a bit per table entry;
// they get at most `bitsetBudgetBytes` between them, the most common units
// first, and every other unit is answered from its list.
struct UnitIndexLimits {
  // Tables whose patterns hold fewer units in all get the sorted list,
  // which is cheaper to build than the per-unit lists.
  std::size_t perUnitListsFromUnits = 64;
  // A unit needs this many entries before a bit set is worth its memory.
  std::size_t bitsetFromEntries = 64;
  // Without a number: half the bytes that the table itself takes. With the
  // packed texts and the lists, what the rewriting builds then stays near
  // one and a half times the table, and below about twice it even when
  // every pattern and replacement is full.
  std::optional<std::size_t> bitsetBudgetBytes;
};

// One sorted list of (unit, entry) keys: cheap to build, for small tables.
class SortedUnitIndex {
 public:
  explicit SortedUnitIndex(const SubstitutionTable& table);
  // The first entry at or after `first` whose pattern contains `unit`.
  std::uint32_t NextEntry(char16_t unit, std::uint32_t first) const;

 private:
  std::vector<std::uint64_t> keys_;
};

// A list of entries per unit, reached through a table of offsets over the
// units from the lowest to the highest found in a pattern; units found in
// many patterns may also get a bit set over the entries, where the next
// entry is the next set bit.
class PerUnitIndex {
 public:
  PerUnitIndex(const SubstitutionTable& table, const UnitIndexLimits& limits);
  std::uint32_t NextEntry(char16_t unit, std::uint32_t first) const;

  std::size_t BitsetCount() const { return bitsetCount_; }

 private:
  static constexpr std::uint32_t kNoBitset = 0xFFFFFFFF;

  void ChooseBitsets(std::size_t budgetBytes, std::size_t fromEntries);
  std::uint32_t NextSetBit(std::uint32_t slot, std::uint32_t first) const;

  char16_t firstUnit_ = 0;
  std::size_t unitCount_ = 0;
  std::vector<std::size_t> offsets_;
  std::vector<std::uint32_t> entries_;
  // By unit - firstUnit_; empty when no unit has a bit set.
  std::vector<std::uint32_t> bitsetSlot_;
  std::vector<std::uint64_t> bits_;
  std::size_t wordsPerBitset_;
  std::size_t bitsetCount_ = 0;
};

using UnitIndex = std::variant<SortedUnitIndex, PerUnitIndex>;

UnitIndex MakeUnitIndex(const SubstitutionTable& table,
                        const UnitIndexLimits& limits);
