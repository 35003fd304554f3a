// Writes what UnicodeForms.h answers for every code point, one line for
// each run of code points with equal answers ("U+0041 <answers>"), so that
// two implementations can be compared as files: ICU's on the build machine
// and the table's under Wine.
//   unicode_forms_dump OUT.txt
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "speech/japanese/reading/UnicodeForms.h"

namespace {

void Add(std::string& out, const char* name, std::u32string_view text) {
  out += name;
  out += " [";
  for (char32_t c : text) {
    char code[12];
    const auto end = std::to_chars(code, code + sizeof code,
                                   static_cast<std::uint32_t>(c), 16);
    out += ' ';
    out.append(code, end.ptr);
  }
  out += " ]";
}

void Add(std::string& out, const char* name, long long value) {
  out += name;
  out += ' ';
  out += std::to_string(value);
}

void Answers(char32_t c, std::string& out) {
  out.clear();
  const std::optional<long long> whole = WholeNumberValue(c);
  Add(out, "plain", PlainForm(c));
  Add(out, " roman", RomanNumeralValue(c));
  Add(out, " superscript", SuperscriptDigit(c));
  if (whole) {
    Add(out, " whole", *whole);
  } else {
    out += " whole none";
  }
  Add(out, " digit", DecimalDigitValue(c));
  Add(out, " class", static_cast<int>(ClassOf(c)));
  Add(out, " combining", IsCombiningMark(c));
  Add(out, " script", ScriptName(c));
  Add(out, " readable", IsReadableScript(c));
  Add(out, " unreadable", UnreadableName(c));
  Add(out, " kana", HistoricKanaSound(c));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: unicode_forms_dump OUT.txt\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  std::string previous;
  std::string answers;
  const auto write = [&](char32_t c) {
    Answers(c, answers);
    if (answers == previous) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
    out << code << answers << '\n';
    std::swap(previous, answers);
  };
  // Beyond U+10FFFF too: no character, whatever the caller passes.
  for (char32_t c = 0; c <= 0x110000; ++c) write(c);
  write(0xFFFFFFFF);
  if (!out) {
    std::cerr << "unicode_forms_dump: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
