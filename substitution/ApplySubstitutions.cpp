#include "substitution/ApplySubstitutions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/WideText.h"

namespace {

constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

// Calls visit(unit, entry) once for every distinct unit of every pattern,
// entries in table order.
template <typename Visit>
void ForEachPatternUnit(const SubstitutionTable& table, Visit visit) {
  for (std::uint32_t entry = 0; entry < table.size(); ++entry) {
    const char16_t* pattern = table[entry].pattern;
    for (std::size_t i = 0;
         i < std::size(table[entry].pattern) && pattern[i] != u'\0'; ++i) {
      if (std::find(pattern, pattern + i, pattern[i]) == pattern + i) {
        visit(pattern[i], entry);
      }
    }
  }
}

// Both indexes answer one question: the first entry at or after `first`
// whose pattern contains `unit`. An entry whose pattern lacks the unit at
// the scan position has no match there and leaves the scan where it is, so
// a pass needs to visit only these entries.

// One sorted list of (unit, entry) keys: cheap to build, for short texts.
class SortedUnitIndex {
 public:
  explicit SortedUnitIndex(const SubstitutionTable& table) {
    ForEachPatternUnit(table, [this](char16_t unit, std::uint32_t entry) {
      keys_.push_back(Key(unit, entry));
    });
    std::sort(keys_.begin(), keys_.end());
  }

  std::uint32_t NextEntry(char16_t unit, std::uint32_t first) const {
    const auto found =
        std::lower_bound(keys_.begin(), keys_.end(), Key(unit, first));
    if (found == keys_.end() || (*found >> 32) != unit) return kNoEntry;
    return static_cast<std::uint32_t>(*found);
  }

 private:
  static std::uint64_t Key(char16_t unit, std::uint32_t entry) {
    return (std::uint64_t{unit} << 32) | entry;
  }

  std::vector<std::uint64_t> keys_;
};

// A list of entries per unit, reached through a table of 65,536 offsets:
// costs a quarter of a megabyte to set up, then answers in a short search.
// Units found in many patterns also get a bit set over the entries, where
// the next entry is the next set bit.
class DenseUnitIndex {
 public:
  explicit DenseUnitIndex(const SubstitutionTable& table)
      : offsets_(kUnitCount + 2, 0),
        bitsetStart_(kUnitCount, kNoBitset),
        wordsPerBitset_((table.size() + 63) / 64) {
    // Counting sort: bucket of unit u ends up at [offsets_[u], offsets_[u+1]).
    ForEachPatternUnit(
        table, [this](char16_t unit, std::uint32_t) { ++offsets_[unit + 2]; });
    for (std::size_t i = 2; i < offsets_.size(); ++i) {
      offsets_[i] += offsets_[i - 1];
    }
    entries_.resize(offsets_.back());
    ForEachPatternUnit(table, [this](char16_t unit, std::uint32_t entry) {
      entries_[offsets_[unit + 1]++] = entry;
    });
    for (std::size_t unit = 0; unit < kUnitCount; ++unit) {
      if (offsets_[unit + 1] - offsets_[unit] < kBitsetFromEntries) continue;
      bitsetStart_[unit] = static_cast<std::uint32_t>(bits_.size());
      bits_.resize(bits_.size() + wordsPerBitset_, 0);
      for (std::uint32_t i = offsets_[unit]; i < offsets_[unit + 1]; ++i) {
        bits_[bitsetStart_[unit] + entries_[i] / 64] |= std::uint64_t{1}
                                                        << (entries_[i] % 64);
      }
    }
  }

  std::uint32_t NextEntry(char16_t unit, std::uint32_t first) const {
    const std::uint32_t* base = entries_.data() + offsets_[unit];
    std::size_t count = offsets_[unit + 1] - offsets_[unit];
    if (count == 0) return kNoEntry;
    if (first == 0) return base[0];  // each pass starts here
    if (bitsetStart_[unit] != kNoBitset) return NextSetBit(unit, first);
    // Branch-free binary search over the unit's bucket.
    while (count > 1) {
      const std::size_t half = count / 2;
      base = base[half - 1] < first ? base + half : base;
      count -= half;
    }
    return *base >= first ? *base : kNoEntry;
  }

 private:
  static constexpr std::size_t kUnitCount = 0x10000;
  static constexpr std::uint32_t kNoBitset = 0xFFFFFFFF;
  static constexpr std::uint32_t kBitsetFromEntries = 64;

  std::uint32_t NextSetBit(char16_t unit, std::uint32_t first) const {
    const std::uint64_t* words = bits_.data() + bitsetStart_[unit];
    std::size_t word = first / 64;
    if (word >= wordsPerBitset_) return kNoEntry;
    std::uint64_t bits = words[word] & (~std::uint64_t{0} << (first % 64));
    while (bits == 0) {
      if (++word == wordsPerBitset_) return kNoEntry;
      bits = words[word];
    }
    return static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits));
  }

  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint32_t> entries_;
  std::vector<std::uint32_t> bitsetStart_;
  std::vector<std::uint64_t> bits_;
  std::size_t wordsPerBitset_;
};

template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  return UpToFirstNul(std::u16string_view(field, N));
}

// The table's texts as views, measured once per call.
struct MeasuredEntry {
  std::u16string_view pattern;
  std::u16string_view replacement;
};

// Whether `pattern` (never empty) stands in `text` at position p.
bool IsAt(std::u16string_view text, std::size_t p,
          std::u16string_view pattern) {
  if (pattern[0] != text[p] || text.size() - p < pattern.size()) return false;
  for (std::size_t i = 1; i < pattern.size(); ++i) {
    if (pattern[i] != text[p + i]) return false;
  }
  return true;
}

// The growing output, written through an index so that appending a unit
// stays a store and a compare.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::size_t expected) : units_(expected + 64, u'\0') {}

  void Put(char16_t unit) {
    if (size_ == units_.size()) Grow(1);
    units_[size_++] = unit;
  }
  void Append(std::u16string_view text) {
    if (units_.size() - size_ < text.size()) Grow(text.size());
    std::copy(text.begin(), text.end(), units_.begin() + size_);
    size_ += text.size();
  }
  std::u16string Take() {
    units_.resize(size_);
    return std::move(units_);
  }

 private:
  void Grow(std::size_t extra) {
    units_.resize(std::max(units_.size() * 2, size_ + extra));
  }

  std::u16string units_;
  std::size_t size_ = 0;
};

template <typename Index>
std::u16string Rewrite(std::u16string_view text,
                       const SubstitutionTable& table) {
  const Index index(table);
  std::vector<MeasuredEntry> entries;
  entries.reserve(table.size());
  // Units that occur in no pattern: every pass at them only copies them.
  std::vector<bool> inSomePattern(0x10000, false);
  for (const SubstitutionEntry& entry : table) {
    entries.push_back({FieldText(entry.pattern), FieldText(entry.replacement)});
    for (const char16_t unit : entries.back().pattern) {
      inSomePattern[unit] = true;
    }
  }

  OutputBuffer output(text.size());
  std::size_t p = 0;
  while (p < text.size()) {
    if (!inSomePattern[text[p]]) {
      const std::size_t runStart = p;
      while (p < text.size() && !inSomePattern[text[p]]) ++p;
      output.Append(text.substr(runStart, p - runStart));
      continue;
    }
    // One pass: the entries that can move the scan, in table order.
    std::uint32_t entry = index.NextEntry(text[p], 0);
    while (entry != kNoEntry) {
      const MeasuredEntry& measured = entries[entry];
      if (IsAt(text, p, measured.pattern)) {
        output.Append(measured.replacement);
        p += measured.pattern.size();
      } else {
        output.Put(text[p]);
        ++p;
      }
      if (p == text.size()) return output.Take();
      entry = index.NextEntry(text[p], entry + 1);
    }
    output.Put(text[p]);  // the pass left this unit untested
    ++p;
  }
  return output.Take();
}

// Above this length the dense index's set-up cost no longer shows.
constexpr std::size_t kDenseIndexFromUnits = 16384;

}  // namespace

std::u16string ApplySubstitutions(std::u16string_view text,
                                  const SubstitutionTable& table) {
  text = UpToFirstNul(text);
  if (table.empty()) return std::u16string(text);
  if (text.size() >= kDenseIndexFromUnits) {
    return Rewrite<DenseUnitIndex>(text, table);
  }
  return Rewrite<SortedUnitIndex>(text, table);
}

std::u16string ApplySubstitutions(std::u16string_view text) {
  return ApplySubstitutions(text, g_substitutionTable);
}
