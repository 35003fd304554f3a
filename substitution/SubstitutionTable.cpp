/*
 * Turns UTF-16LE bytes into table entries. Bytes are joined into units, units are gathered into
 * lines up to each CR LF, and a line is split into a number, a pattern and a replacement. Lines
 * and texts that are too long are cut rather than refused, and new entries go behind those the
 * table already holds.
 */
#include "substitution/SubstitutionTable.h"

#include <string>

#include "common/WideText.h"

SubstitutionTable g_substitutionTable;

namespace {

constexpr std::size_t kMaxLineUnits = 257;
// One less than the array in SubstitutionEntry, here and for the replacement, so the zero-filled
// last unit remains as the terminating NUL.
constexpr std::size_t kMaxPatternUnits = 19;
constexpr std::size_t kMaxReplacementUnits = 49;

// Splits one line (without its CR LF) into fields: commas separate, but the
// unit right after a separating comma always belongs to the new field;
// spaces vanish everywhere.
SubstitutionEntry ParseLine(std::u16string_view line) {
  SubstitutionEntry entry;
  std::u16string firstField;
  std::size_t patternLength = 0;
  std::size_t replacementLength = 0;
  int fieldIndex = 0;
  bool afterSeparator = false;

  for (const char16_t unit : line) {
    // A comma straight after a separator is text: "1,,,x" gives the pattern "," and the
    // replacement "x".
    if (unit == u',' && !afterSeparator) {
      ++fieldIndex;
      afterSeparator = true;
      continue;
    }
    // Cleared before the space test, so a dropped space also uses up the exemption: "1, ,x" gives
    // an empty pattern and the replacement "x".
    afterSeparator = false;
    if (unit == u' ') continue;
    if (fieldIndex == 0) {
      firstField.push_back(unit);
    } else if (fieldIndex == 1 && patternLength < kMaxPatternUnits) {
      entry.pattern[patternLength++] = unit;
    } else if (fieldIndex == 2 && replacementLength < kMaxReplacementUnits) {
      entry.replacement[replacementLength++] = unit;
    }
  }
  entry.number = ParseWideInteger(firstField);
  return entry;
}

}  // namespace

int ParseSubstitutionText(const char16_t* text, std::size_t length,
                          SubstitutionTable& table) {
  int count = 0;
  std::u16string line;
  line.reserve(kMaxLineUnits);
  for (std::size_t i = 0; i < length; ++i) {
    // A CR or LF on its own stays in the line as text.
    if (text[i] == u'\r' && i + 1 < length && text[i + 1] == u'\n') {
      table.push_back(ParseLine(line));
      ++count;
      line.clear();
      ++i;  // past the LF
    } else if (line.size() < kMaxLineUnits) {
      line.push_back(text[i]);
    }
  }
  return count;  // a line without CR LF at the end gives no entry
}

int ParseSubstitutionText(const char16_t* text, std::size_t length) {
  return ParseSubstitutionText(text, length, g_substitutionTable);
}

int ParseSubstitutionBytes(std::string_view bytes, SubstitutionTable& table) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto low = static_cast<unsigned char>(bytes[i]);
    const auto high = static_cast<unsigned char>(bytes[i + 1]);
    // The low byte comes first: 0x42 0x30 becomes 0x3042. Going through unsigned char keeps bytes
    // from 0x80 up from being sign-extended.
    const auto unit = static_cast<char16_t>(low | (high << 8));
    if (unit == u'\0') break;
    units.push_back(unit);
  }
  return ParseSubstitutionText(units.data(), units.size(), table);
}
