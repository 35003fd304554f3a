#include "speech/japanese/reading/unicode-table/UnicodeTable.h"

#include <cstddef>

#include "speech/japanese/reading/unicode-table/UnicodeTableLayout.h"

namespace unicode_table {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// The last of `count` (at least one) runs from `run` whose first code
// point, as `first` reads it, is at most `c` (or `run` itself). It halves
// without branching: the runs met in mixed text are too unlike for the
// processor to guess the branches of a binary search.
template <typename Run, typename First>
const Run* LastRunFrom(const Run* run, std::size_t count, char32_t c,
                       First first) {
  while (count > 1) {
    const std::size_t half = count / 2;
    run = first(run[half]) <= c ? run + half : run;
    count -= half;
  }
  return run;
}

// The record of the run that holds `c`; beyond U+10FFFF, that of an
// unassigned code point.
const CharacterRecord& RecordOf(char32_t c) {
  if (c > kLastCodePoint) c = 0x10FFFF;  // a noncharacter: unassigned
  const std::size_t block = c >> kBlockBits;
  const std::uint32_t* run = LastRunFrom(
      &kCharacterRuns[kCharacterRunBlocks[block]],
      kCharacterRunBlocks[block + 1] - kCharacterRunBlocks[block] + 1, c,
      [](std::uint32_t packed) { return packed >> kRecordBits; });
  return kCharacterRecords[*run & (kMaxRecords - 1)];
}

std::u32string TextOf(std::span<const TextRun> runs, char32_t c) {
  const auto first = [](const TextRun& r) { return r.firstAndShape >> 8; };
  const auto last = [&](const TextRun& r) {
    return first(r) + (r.firstAndShape & 0x7F);
  };
  if (runs.empty() || c < first(runs.front()) || c > last(runs.back())) {
    return {};
  }
  const TextRun& run = *LastRunFrom(runs.data(), runs.size(), c, first);
  if (c > last(run)) return {};
  const char32_t offset = c - first(run);
  const std::uint32_t length = run.textAndLength >> 24;
  const std::uint32_t text = run.textAndLength & 0xFFFFFF;
  const char32_t character = static_cast<char32_t>(text);
  std::u32string out(length == 1 ? std::u32string_view(&character, 1)
                                 : std::u32string_view(&kTexts[text], length));
  if (run.firstAndShape & 0x80) out.back() += offset;
  return out;
}

}  // namespace

std::u32string PlainForm(char32_t c) { return TextOf(kPlainForms, c); }

int RomanNumeralValue(char32_t c) { return RecordOf(c).romanNumeral; }

int SuperscriptDigit(char32_t c) { return RecordOf(c).superscriptDigit; }

std::optional<long long> WholeNumberValue(char32_t c) {
  const std::uint16_t index = RecordOf(c).wholeNumber;
  if (index == 0) return std::nullopt;
  return kWholeNumbers[index];
}

int DecimalDigitValue(char32_t c) { return RecordOf(c).decimalDigit; }

CharacterClass ClassOf(char32_t c) {
  return static_cast<CharacterClass>(RecordOf(c).characterClass);
}

bool IsCombiningMark(char32_t c) {
  return (RecordOf(c).flags & kCombiningMark) != 0;
}

std::u32string_view ScriptName(char32_t c) {
  return kNames[RecordOf(c).scriptName];
}

bool IsReadableScript(char32_t c) {
  return (RecordOf(c).flags & kReadableScript) != 0;
}

std::u32string_view UnreadableName(char32_t c) {
  return kNames[RecordOf(c).unreadableName];
}

std::u32string HistoricKanaSound(char32_t c) {
  return TextOf(kHistoricKanaSounds, c);
}

}  // namespace unicode_table
