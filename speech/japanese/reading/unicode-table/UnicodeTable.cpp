#include "speech/japanese/reading/unicode-table/UnicodeTable.h"

#include <algorithm>

#include "speech/japanese/reading/unicode-table/UnicodeTableLayout.h"

namespace unicode_table {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// The record of the run that holds `c`; beyond U+10FFFF, that of an
// unassigned code point.
const CharacterRecord& RecordOf(char32_t c) {
  if (c > kLastCodePoint) c = 0x10FFFF;  // a noncharacter: unassigned
  const auto after =
      std::upper_bound(kCharacterRuns.begin(), kCharacterRuns.end(), c,
                       [](char32_t code, std::uint32_t run) {
                         return code < run >> kRecordBits;
                       });
  return kCharacterRecords[*(after - 1) & (kMaxRecords - 1)];
}

std::u32string TextOf(std::span<const TextRun> runs, char32_t c) {
  const auto after = std::upper_bound(runs.begin(), runs.end(), c,
                                      [](char32_t code, const TextRun& run) {
                                        return code < run.firstAndShape >> 8;
                                      });
  if (after == runs.begin()) return {};
  const TextRun& run = *(after - 1);
  const char32_t offset = c - (run.firstAndShape >> 8);
  if (offset > (run.firstAndShape & 0x7F)) return {};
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
