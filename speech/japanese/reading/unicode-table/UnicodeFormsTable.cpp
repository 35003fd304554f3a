// UnicodeForms.h answered from the generated table, for the builds that
// have no ICU (Windows): UnicodeForms.cpp's answers, as its tool recorded
// them.
#include "speech/japanese/reading/UnicodeForms.h"

#include "speech/japanese/reading/unicode-table/UnicodeTable.h"

// The qualifier is needed here and in the functions below: an unqualified call would find this
// global function itself and recurse without end.
std::u32string PlainForm(char32_t c) { return unicode_table::PlainForm(c); }

int RomanNumeralValue(char32_t c) {
  return unicode_table::RomanNumeralValue(c);
}

int SuperscriptDigit(char32_t c) { return unicode_table::SuperscriptDigit(c); }

// Nothing means that the character has no whole number, which differs from the value 0, so callers
// must test the optional before they read it.
std::optional<long long> WholeNumberValue(char32_t c) {
  return unicode_table::WholeNumberValue(c);
}

int DecimalDigitValue(char32_t c) {
  return unicode_table::DecimalDigitValue(c);
}

CharacterClass ClassOf(char32_t c) { return unicode_table::ClassOf(c); }

bool IsCombiningMark(char32_t c) { return unicode_table::IsCombiningMark(c); }

// The view points into the table's own names, not into a temporary string.
std::u32string_view ScriptName(char32_t c) {
  return unicode_table::ScriptName(c);
}

bool IsReadableScript(char32_t c) { return unicode_table::IsReadableScript(c); }

std::u32string_view UnreadableName(char32_t c) {
  return unicode_table::UnreadableName(c);
}

std::u32string HistoricKanaSound(char32_t c) {
  return unicode_table::HistoricKanaSound(c);
}
