// The Unicode table of the Windows build against ICU (UnicodeForms.cpp,
// which it was made from): its size as linked, and the time of each
// question on Japanese-like text and over every code point. Printed, not
// judged.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/unicode-table/UnicodeTable.h"
#include "speech/japanese/reading/unicode-table/UnicodeTableLayout.h"

namespace {

// Mostly kana and kanji, with ASCII, full-width forms, accented letters
// and the odd symbol or emoji, as the reading step sees them.
std::vector<char32_t> JapaneseLikeText(std::size_t length) {
  // Both ends are inclusive, and a weight counts only in relation to the other weights.
  struct Range {
    char32_t first, last;
    int weight;
  };
  // The weights add up to 100, so each reads as a percentage: about 30 of 100 characters come from
  // U'ぁ' to U'ゖ' and 15 from printable ASCII. If a range is added or a weight changed, the shares
  // of the others shift with it.
  const Range ranges[] = {
      {U'ぁ', U'ゖ', 30}, {U'ァ', U'ヺ', 12},    {0x4E00, 0x9FFF, 30},
      {U' ', U'~', 15},   {U'！', U'～', 5},     {U'À', U'ž', 3},
      {U'①', U'⑳', 2},    {0x1F300, 0x1F64F, 2}, {U'、', U'〕', 1}};
  std::vector<int> weights;
  for (const Range& range : ranges) weights.push_back(range.weight);
  // The fixed seed makes repeated runs of the same build ask about the same text, so their times
  // can be compared.
  std::mt19937 random(42);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::vector<char32_t> text;
  for (std::size_t i = 0; i < length; ++i) {
    const Range& range = ranges[pick(random)];
    // The + 1 keeps the last character reachable: U' ' to U'~' spans 0x7E - 0x20 + 1 = 95
    // characters, so the remainder runs from 0 to 94.
    text.push_back(range.first + random() % (range.last - range.first + 1));
  }
  return text;
}

// Gives 0x110000 = 1,114,112 entries in ascending order, with the surrogates 0xD800 to 0xDFFF
// among them.
std::vector<char32_t> EveryCodePoint() {
  std::vector<char32_t> all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) all.push_back(c);
  return all;
}

// Nanoseconds per call of `ask` over `text`, the best of five rounds.
template <typename Ask>
double NanosecondsPerCall(const std::vector<char32_t>& text, Ask ask) {
  // Starts above any real time, so the first round replaces it.
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    // The answers are summed and the sum is tested after the clock stops, so the compiler cannot
    // drop the calls as unused. An answer of -1 wraps around in the unsigned sum, which does no
    // harm because the total has no meaning.
    std::size_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (char32_t c : text) sink += ask(c);
    const std::chrono::duration<double, std::nano> took =
        std::chrono::steady_clock::now() - start;
    if (sink == 42) std::puts("");  // keeps the calls
    // `text` must not be empty, as its size is the divisor.
    best = std::min(best, took.count() / static_cast<double>(text.size()));
  }
  return best;
}

// Both sides answer for the same text, ICU first. A ratio above 1 means the table is faster: 30 ns
// against 10 ns prints 3.00.
template <typename Icu, typename Table>
void Compare(const char* question, const std::vector<char32_t>& text, Icu icu,
             Table table) {
  const double icuTime = NanosecondsPerCall(text, icu);
  const double tableTime = NanosecondsPerCall(text, table);
  std::printf("  %-18s ICU %6.1f ns  table %6.1f ns  (ICU / table %.2f)\n",
              question, icuTime, tableTime, icuTime / tableTime);
}

void CompareAll(const char* what, const std::vector<char32_t>& text) {
  std::printf("%s (%zu code points), per call:\n", what, text.size());
  // Unqualified names call the ICU side, `unicode_table::` names the table. Each lambda reduces
  // its answer to a number that can be summed; for texts the length is enough.
  Compare(
      "ClassOf", text, [](char32_t c) { return static_cast<int>(ClassOf(c)); },
      [](char32_t c) { return static_cast<int>(unicode_table::ClassOf(c)); });
  Compare(
      "IsCombiningMark", text, [](char32_t c) { return IsCombiningMark(c); },
      [](char32_t c) { return unicode_table::IsCombiningMark(c); });
  Compare(
      "DecimalDigitValue", text,
      [](char32_t c) { return DecimalDigitValue(c); },
      [](char32_t c) { return unicode_table::DecimalDigitValue(c); });
  // The answer is optional, so -1 stands in where a character has no whole number.
  Compare(
      "WholeNumberValue", text,
      [](char32_t c) { return WholeNumberValue(c).value_or(-1); },
      [](char32_t c) {
        return unicode_table::WholeNumberValue(c).value_or(-1);
      });
  Compare(
      "ScriptName", text, [](char32_t c) { return ScriptName(c).size(); },
      [](char32_t c) { return unicode_table::ScriptName(c).size(); });
  Compare(
      "UnreadableName", text,
      [](char32_t c) { return UnreadableName(c).size(); },
      [](char32_t c) { return unicode_table::UnreadableName(c).size(); });
  Compare(
      "PlainForm", text, [](char32_t c) { return PlainForm(c).size(); },
      [](char32_t c) { return unicode_table::PlainForm(c).size(); });
  Compare(
      "HistoricKanaSound", text,
      [](char32_t c) { return HistoricKanaSound(c).size(); },
      [](char32_t c) { return unicode_table::HistoricKanaSound(c).size(); });
}

void PrintSize() {
  using namespace unicode_table;
  // `size_bytes` covers only the entries of `kNames`, not the characters they refer to, so the
  // loop adds those at 4 bytes each: a name of 5 characters adds 20.
  std::size_t nameBytes = kNames.size_bytes();
  for (std::u32string_view name : kNames) nameBytes += name.size() * 4;
  struct Part {
    const char* what;
    std::size_t count, bytes;
  };
  const Part parts[] = {
      {"runs of small answers", kCharacterRuns.size(),
       kCharacterRuns.size_bytes()},
      {"blocks' first runs", kCharacterRunBlocks.size(),
       kCharacterRunBlocks.size_bytes()},
      {"records of small answers", kCharacterRecords.size(),
       kCharacterRecords.size_bytes()},
      {"whole numbers", kWholeNumbers.size(), kWholeNumbers.size_bytes()},
      {"names", kNames.size(), nameBytes},
      {"plain form runs", kPlainForms.size(), kPlainForms.size_bytes()},
      {"kana sound runs", kHistoricKanaSounds.size(),
       kHistoricKanaSounds.size_bytes()},
      {"pooled characters", kTexts.size(), kTexts.size_bytes()}};
  // Summed in a pass of its own because the total is printed above the parts.
  std::size_t total = 0;
  for (const Part& part : parts) total += part.bytes;
  std::printf("Unicode table: %zu bytes in the program\n", total);
  for (const Part& part : parts) {
    std::printf("  %6zu %-26s %6zu bytes\n", part.count, part.what, part.bytes);
  }
}

}  // namespace

int main() {
  PrintSize();
  // 1 << 20 is 1,048,576 characters, weighted towards common ones; the second text counts each
  // code point once, so rare ones weigh as much as kana.
  CompareAll("Japanese-like text", JapaneseLikeText(1 << 20));
  CompareAll("Every code point", EveryCodePoint());
  return 0;
}
