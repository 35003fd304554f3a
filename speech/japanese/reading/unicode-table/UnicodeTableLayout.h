// The layout of the generated Unicode table: what UnicodeForms.h answers
// for every code point, written by make_unicode_table from ICU's answers
// and read by UnicodeTable.cpp where there is no ICU (Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace unicode_table {

// The answers that are small numbers, shared by a run of code points.
struct CharacterRecord {
  std::int32_t romanNumeral;
  std::uint16_t wholeNumber;    // index into kWholeNumbers, 0 for none
  std::uint8_t characterClass;  // a CharacterClass
  std::uint8_t flags;           // kCombiningMark, kReadableScript
  std::uint8_t scriptName;      // index into kNames
  std::uint8_t unreadableName;  // index into kNames
  std::int8_t decimalDigit;
  std::int8_t superscriptDigit;
  friend bool operator==(const CharacterRecord&,
                         const CharacterRecord&) = default;
};
inline constexpr std::uint8_t kCombiningMark = 1;
inline constexpr std::uint8_t kReadableScript = 2;

// A run of code points with equal records, from `first` to the next run's
// first: first << kRecordBits | record (21 bits hold U+10FFFF).
inline constexpr int kRecordBits = 11;
inline constexpr std::uint32_t kMaxRecords = 1u << kRecordBits;
// For each block of 256 code points, the index of the run that holds its
// first code point, and last the index of the last run: a look-up only
// searches the runs of its block.
inline constexpr int kBlockBits = 8;
inline constexpr std::size_t kBlocks = 0x110000 >> kBlockBits;

// The texts of a run of code points: first << 8 | step << 7 | count - 1,
// and length << 24 | the first code point's text, which is its one
// character when its length is 1, else its offset in kTexts. The next code
// points' texts are the first's with the last character raised by `step`
// for each (Ａ Ｂ Ｃ: A B C) or equal to it (À Á Â: A). Sorted by code point.
struct TextRun {
  std::uint32_t firstAndShape;
  std::uint32_t textAndLength;
};
inline constexpr std::uint32_t kMaxRunLength = 128;

extern const std::span<const std::uint32_t> kCharacterRuns;
extern const std::span<const std::uint16_t> kCharacterRunBlocks;
extern const std::span<const CharacterRecord> kCharacterRecords;
extern const std::span<const std::int64_t> kWholeNumbers;
extern const std::span<const std::u32string_view> kNames;  // [0] is empty
extern const std::span<const TextRun> kPlainForms;
extern const std::span<const TextRun> kHistoricKanaSounds;
extern const std::span<const char32_t> kTexts;

}  // namespace unicode_table
