// What UnicodeForms.h answers, looked up in the table that
// make_unicode_table generates from ICU's answers, for the builds that have
// no ICU. In a namespace of their own so that one program can hold both
// (the test that compares them, the benchmark); UnicodeFormsTable.cpp gives
// them UnicodeForms.h's names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "speech/japanese/reading/UnicodeForms.h"

namespace unicode_table {

std::u32string PlainForm(char32_t c);
int RomanNumeralValue(char32_t c);
int SuperscriptDigit(char32_t c);
std::optional<long long> WholeNumberValue(char32_t c);
int DecimalDigitValue(char32_t c);
CharacterClass ClassOf(char32_t c);
bool IsCombiningMark(char32_t c);
std::u32string_view ScriptName(char32_t c);
bool IsReadableScript(char32_t c);
std::u32string_view UnreadableName(char32_t c);
std::u32string HistoricKanaSound(char32_t c);

}  // namespace unicode_table
