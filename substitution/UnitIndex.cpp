/*
 * Finds the next entry, at or after a given one, whose pattern contains a unit. MakeUnitIndex
 * chooses the form by the total length of the patterns: one sorted key list for small tables, or a
 * list per unit for larger ones, where the commonest units may also get bit sets. Both forms are
 * filled by the same walk over the patterns, which reports a unit once per entry and entries in
 * ascending order; the per-unit lists rely on that order for their searches.
 */
#include "substitution/UnitIndex.h"

#include <algorithm>
#include <bit>

#include "common/WideText.h"

namespace {

// Calls visit(unit, entry) once for every distinct unit of every pattern,
// entries in table order.
template <typename Visit>
void ForEachPatternUnit(const SubstitutionTable& table, Visit visit) {
  for (std::uint32_t entry = 0; entry < table.size(); ++entry) {
    const char16_t* pattern = table[entry].pattern;
    for (std::size_t i = 0;
         i < std::size(table[entry].pattern) && pattern[i] != u'\0'; ++i) {
      // The search reaches pattern + i when the unit has not occurred earlier, so "aba" reports a
      // and b once each. A repeat would put the entry in the unit's list twice and inflate its
      // count.
      if (std::find(pattern, pattern + i, pattern[i]) == pattern + i) {
        visit(pattern[i], entry);
      }
    }
  }
}

std::uint64_t Key(char16_t unit, std::uint32_t entry) {
  // With the unit in the high half, numeric order is by unit first and entry second: unit 0x61
  // with entry 3 gives 0x6100000003.
  return (std::uint64_t{unit} << 32) | entry;
}

}  // namespace

SortedUnitIndex::SortedUnitIndex(const SubstitutionTable& table) {
  ForEachPatternUnit(table, [this](char16_t unit, std::uint32_t entry) {
    keys_.push_back(Key(unit, entry));
  });
  std::sort(keys_.begin(), keys_.end());
}

std::uint32_t SortedUnitIndex::NextEntry(char16_t unit,
                                         std::uint32_t first) const {
  const auto found =
      std::lower_bound(keys_.begin(), keys_.end(), Key(unit, first));
  // The search may land on a key of a higher unit when this one has no entry left, so the high
  // half is checked before the low half is returned as the entry.
  if (found == keys_.end() || (*found >> 32) != unit) return kNoEntry;
  return static_cast<std::uint32_t>(*found);
}

PerUnitIndex::PerUnitIndex(const SubstitutionTable& table,
                           const UnitIndexLimits& limits)
    : wordsPerBitset_((table.size() + 63) / 64) {
  // Lists only for the units from the lowest to the highest in a pattern.
  char16_t lowest = 0xFFFF;
  char16_t highest = 0;
  ForEachPatternUnit(table, [&](char16_t unit, std::uint32_t) {
    lowest = std::min(lowest, unit);
    highest = std::max(highest, unit);
  });
  // The starting values stay crossed when nothing was visited. unitCount_ is then still 0, which
  // makes NextEntry return before it touches the empty offsets_.
  if (lowest > highest) return;  // no pattern has a unit
  firstUnit_ = lowest;
  unitCount_ = std::size_t{highest} - lowest + 1;
  // Counting sort: the list of unit u ends up at [offsets_[i], offsets_[i+1])
  // with i = u - firstUnit_.
  offsets_.assign(unitCount_ + 2, 0);
  ForEachPatternUnit(table, [this](char16_t unit, std::uint32_t) {
    // Counts go two slots up so that, after the running sum, slot i + 1 holds the start of list i.
    // Filling the list moves that slot on to the list's end, which is where the next list starts.
    // For patterns "ab" and "b" the sums are 0, 0, 1, 3 and end as 0, 1, 3, 3: a has one entry, b
    // has two.
    ++offsets_[unit - firstUnit_ + 2];
  });
  for (std::size_t i = 2; i < offsets_.size(); ++i) {
    offsets_[i] += offsets_[i - 1];
  }
  entries_.resize(offsets_.back());
  ForEachPatternUnit(table, [this](char16_t unit, std::uint32_t entry) {
    entries_[offsets_[unit - firstUnit_ + 1]++] = entry;
  });
  // The minimum of 1 keeps units without entries from becoming candidates. By default, 1,000
  // entries of 144 bytes allow 72,000 bytes; a bit set takes 16 words, or 128 bytes, so 562 units
  // can have one.
  ChooseBitsets(
      limits.bitsetBudgetBytes.value_or(table.size() * sizeof(table[0]) / 2),
      std::max<std::size_t>(limits.bitsetFromEntries, 1));
}

void PerUnitIndex::ChooseBitsets(std::size_t budgetBytes,
                                 std::size_t fromEntries) {
  const std::size_t bytesPerBitset = wordsPerBitset_ * sizeof(std::uint64_t);
  if (bytesPerBitset == 0) return;
  const std::size_t affordable = budgetBytes / bytesPerBitset;
  const auto entriesOf = [this](std::size_t i) {
    return offsets_[i + 1] - offsets_[i];
  };
  std::vector<std::size_t> candidates;  // as unit - firstUnit_
  for (std::size_t i = 0; i < unitCount_; ++i) {
    if (entriesOf(i) >= fromEntries) candidates.push_back(i);
  }
  if (candidates.empty() || affordable == 0) return;
  // The units in the most patterns gain the most from a bit set.
  const std::size_t chosen = std::min(candidates.size(), affordable);
  // Just the chosen front part needs ordering. Which of several equally common units gets a bit
  // set affects speed, not the answers.
  std::partial_sort(candidates.begin(), candidates.begin() + chosen,
                    candidates.end(), [&](std::size_t a, std::size_t b) {
                      return entriesOf(a) > entriesOf(b);
                    });
  bitsetSlot_.assign(unitCount_, kNoBitset);
  bits_.assign(chosen * wordsPerBitset_, 0);
  for (std::size_t slot = 0; slot < chosen; ++slot) {
    const std::size_t i = candidates[slot];
    bitsetSlot_[i] = static_cast<std::uint32_t>(slot);
    std::uint64_t* words = bits_.data() + slot * wordsPerBitset_;
    for (std::size_t k = offsets_[i]; k < offsets_[i + 1]; ++k) {
      // Entry 130 is bit 2 of word 2.
      words[entries_[k] / 64] |= std::uint64_t{1} << (entries_[k] % 64);
    }
  }
  bitsetCount_ = chosen;
}

std::uint32_t PerUnitIndex::NextEntry(char16_t unit,
                                      std::uint32_t first) const {
  // Units below firstUnit_ wrap around to large values.
  const std::size_t i = static_cast<std::size_t>(unit - firstUnit_);
  if (i >= unitCount_) return kNoEntry;
  const std::uint32_t* base = entries_.data() + offsets_[i];
  std::size_t count = offsets_[i + 1] - offsets_[i];
  // A unit inside the range may still be in no pattern, and its list is then empty.
  if (count == 0) return kNoEntry;
  if (first == 0) return base[0];  // each pass starts here
  if (!bitsetSlot_.empty() && bitsetSlot_[i] != kNoBitset) {
    return NextSetBit(bitsetSlot_[i], first);
  }
  // Branch-free binary search over the unit's list.
  while (count > 1) {
    const std::size_t half = count / 2;
    // Entries before base are all below first. In the list 2, 5, 9 with first = 6, base moves to 5
    // and then to 9, which is returned; with first = 10 it also stops at 9, and the last test
    // gives kNoEntry.
    base = base[half - 1] < first ? base + half : base;
    count -= half;
  }
  return *base >= first ? *base : kNoEntry;
}

std::uint32_t PerUnitIndex::NextSetBit(std::uint32_t slot,
                                       std::uint32_t first) const {
  const std::uint64_t* words = bits_.data() + slot * wordsPerBitset_;
  std::size_t word = first / 64;
  // After the last entry's turn, first equals the table size, which lies past the last word when
  // that size is a multiple of 64.
  if (word >= wordsPerBitset_) return kNoEntry;
  // The mask drops entries before first within its word; later words are taken whole.
  std::uint64_t bits = words[word] & (~std::uint64_t{0} << (first % 64));
  while (bits == 0) {
    if (++word == wordsPerBitset_) return kNoEntry;
    bits = words[word];
  }
  return static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits));
}

UnitIndex MakeUnitIndex(const SubstitutionTable& table,
                        const UnitIndexLimits& limits) {
  std::size_t patternUnits = 0;
  for (const SubstitutionEntry& entry : table) {
    patternUnits +=
        UpToFirstNul({entry.pattern, std::size(entry.pattern)}).size();
  }
  // Repeated units count here, though the index stores them once per entry.
  if (patternUnits < limits.perUnitListsFromUnits) {
    return UnitIndex(std::in_place_type<SortedUnitIndex>, table);
  }
  return UnitIndex(std::in_place_type<PerUnitIndex>, table, limits);
}
