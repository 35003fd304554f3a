// The generated table answers as ICU does (UnicodeForms.cpp, from which it
// was made), for every code point and beyond.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/unicode-table/UnicodeTable.h"

namespace {

// Whether the table's answer for `c` is ICU's.
using SameAnswer = std::function<bool(char32_t)>;

// Both pointers must have one signature, since Answer is deduced from each; a change of return
// type on one side stops the test from compiling. The closure hides Answer, so that questions with
// different answer types fit in one array.
template <typename Answer>
SameAnswer Same(Answer (*icu)(char32_t), Answer (*table)(char32_t)) {
  // Optionals are equal when both are empty or both hold the same value, and string views compare
  // by their text, not by address.
  return [icu, table](char32_t c) { return icu(c) == table(c); };
}

struct Question {
  const char* name;
  SameAnswer same;
};

const Question kQuestions[] = {
    {"PlainForm", Same(&PlainForm, &unicode_table::PlainForm)},
    {"RomanNumeralValue",
     Same(&RomanNumeralValue, &unicode_table::RomanNumeralValue)},
    {"SuperscriptDigit",
     Same(&SuperscriptDigit, &unicode_table::SuperscriptDigit)},
    {"WholeNumberValue",
     Same(&WholeNumberValue, &unicode_table::WholeNumberValue)},
    {"DecimalDigitValue",
     Same(&DecimalDigitValue, &unicode_table::DecimalDigitValue)},
    {"ClassOf", Same(&ClassOf, &unicode_table::ClassOf)},
    {"IsCombiningMark",
     Same(&IsCombiningMark, &unicode_table::IsCombiningMark)},
    {"ScriptName", Same(&ScriptName, &unicode_table::ScriptName)},
    {"IsReadableScript",
     Same(&IsReadableScript, &unicode_table::IsReadableScript)},
    {"UnreadableName", Same(&UnreadableName, &unicode_table::UnreadableName)},
    {"HistoricKanaSound",
     Same(&HistoricKanaSound, &unicode_table::HistoricKanaSound)},
};

TEST(UnicodeTableTest, AnswersAsIcuForEveryCodePoint) {
  for (const Question& question : kQuestions) {
    std::string differ;
    int count = 0;
    // The order of the test matters: equal answers return before the count is raised. Every
    // difference is counted but only the first 20 are listed, so 500 differences give a count of
    // 500 and 20 code points.
    const auto check = [&](char32_t c) {
      if (question.same(c) || ++count > 20) return;
      char code[16];
      std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
      differ += code;
    };
    for (char32_t c = 0; c <= 0x10FFFF; ++c) check(c);
    // Values past the last code point take the table's own branch for them, which the loop above
    // never reaches.
    for (char32_t c : {0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) check(c);
    EXPECT_EQ(count, 0) << question.name << " differs at" << differ;
  }
}

}  // namespace
