/*
 * Packs a table's texts into one string and rewrites text from that copy with the help of an index
 * of entries by unit. Construction measures the fields, notes where each entry starts and flags
 * the units found in patterns. Rewriting resolves the index's type once, then walks the text: runs
 * of unflagged units are copied whole, and at a flagged unit the index names the next entry to
 * take its turn. Index results are positions in the packed list, so both must follow the same
 * table order.
 */
#include "substitution/PreparedSubstitutions.h"

#include <algorithm>
#include <utility>

#include "common/WideText.h"

namespace {

template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  return UpToFirstNul(std::u16string_view(field, N));
}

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
    // Doubling keeps the number of reallocations low over many small appends; the maximum covers
    // one append that doubling alone would not hold.
    units_.resize(std::max(units_.size() * 2, size_ + extra));
  }

  std::u16string units_;
  std::size_t size_ = 0;
};

}  // namespace

PreparedSubstitutions::PreparedSubstitutions(const SubstitutionTable& table,
                                             const UnitIndexLimits& limits)
    : inSomePattern_(0x10000, false), index_(MakeUnitIndex(table, limits)) {
  std::size_t units = 0;
  for (const SubstitutionEntry& entry : table) {
    units +=
        FieldText(entry.pattern).size() + FieldText(entry.replacement).size();
  }
  texts_.reserve(units);
  entries_.reserve(table.size());
  for (const SubstitutionEntry& entry : table) {
    const std::u16string_view pattern = FieldText(entry.pattern);
    const std::u16string_view replacement = FieldText(entry.replacement);
    // The start is taken before the pattern is appended, so this must precede the two appends.
    // Entries ab→X and c→YZ pack to "abXcYZ" with starts 0 and 3. The fields hold at most 20 and
    // 50 units, so both lengths fit in a byte.
    entries_.push_back({texts_.size(),
                        static_cast<std::uint8_t>(pattern.size()),
                        static_cast<std::uint8_t>(replacement.size())});
    texts_ += pattern;
    texts_ += replacement;
    for (const char16_t unit : pattern) inSomePattern_[unit] = true;
  }
}

bool PreparedSubstitutions::IsFor(const SubstitutionTable& table) const {
  if (table.size() != entries_.size()) return false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (FieldText(table[i].pattern) != Pattern(entries_[i]) ||
        FieldText(table[i].replacement) != Replacement(entries_[i])) {
      return false;
    }
  }
  return true;
}

std::u16string PreparedSubstitutions::Rewrite(std::u16string_view text) const {
  return std::visit(
      [this, text](const auto& index) { return RewriteBy(index, text); },
      index_);
}

template <typename Index>
std::u16string PreparedSubstitutions::RewriteBy(
    const Index& index, std::u16string_view text) const {
  OutputBuffer output(text.size());
  std::size_t p = 0;
  while (p < text.size()) {
    if (!inSomePattern_[text[p]]) {
      const std::size_t runStart = p;
      while (p < text.size() && !inSomePattern_[text[p]]) ++p;
      output.Append(text.substr(runStart, p - runStart));
      continue;
    }
    // One pass: the entries that can move the scan, in table order.
    std::uint32_t entry = index.NextEntry(text[p], 0);
    while (entry != kNoEntry) {
      const PackedEntry& packed = entries_[entry];
      const std::u16string_view pattern = Pattern(packed);
      if (IsAt(text, p, pattern)) {
        output.Append(Replacement(packed));
        p += pattern.size();
      } else {
        // The index gave this entry because its pattern contains the unit, so a failed match is
        // the partial case: the unit is copied and the turn is spent. With ab→X before b→Y, the
        // text "bab" comes out unchanged, since entry 0 moves the scan past each b before entry 1
        // is asked.
        output.Put(text[p]);
        ++p;
      }
      // A match fits in what is left, so p can reach the end but not pass it; the lookup below
      // reads text[p] and must not run there.
      if (p == text.size()) return output.Take();
      entry = index.NextEntry(text[p], entry + 1);
    }
    output.Put(text[p]);  // the pass left this unit untested
    ++p;
  }
  return output.Take();
}
