// Rewriting a 1 MiB Japanese-like text with tables of 100, 1,000 and 10,000
// entries, shipped scan against the literal reference scan side by side; a
// table of 1,000,000 wide-spread patterns, first call (which builds what the
// rewriting needs) against later ones; and loading a 10 MiB DataFile.ini.
// Prints times and ratios.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "substitution/ApplySubstitutions.h"
#include "substitution/SubstitutionFile.h"
#include "substitution/testing/ReferenceSubstitution.h"
#include "substitution/testing/WideSpreadTable.h"

namespace {

using Clock = std::chrono::steady_clock;

// Japanese-like text: hiragana, a couple of thousand kanji, some katakana
// and punctuation, each drawn with a Zipf-like skew so that some units are
// common, as in real text. Table patterns are words of the same units.
class JapaneseLikeUnits {
 public:
  JapaneseLikeUnits() {
    for (char16_t unit = u'ぁ'; unit <= u'ん'; ++unit)
      hiragana_.push_back(unit);
    for (char16_t unit = u'ァ'; unit <= u'ヶ'; ++unit)
      katakana_.push_back(unit);
    for (char16_t unit = 0x4E00; kanji_.size() < 2000; unit += 7) {
      kanji_.push_back(unit);
    }
  }

  char16_t Kanji(std::mt19937& random) { return Pick(kanji_, random); }
  char16_t Hiragana(std::mt19937& random) { return Pick(hiragana_, random); }

  char16_t Any(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 45) return Hiragana(random);
    if (kind < 85) return Kanji(random);
    if (kind < 95) return Pick(katakana_, random);
    return Pick(punctuation_, random);
  }

 private:
  static char16_t Pick(const std::u16string& units, std::mt19937& random) {
    // Zipf-like: index i with weight about 1 / (i + 1).
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    const auto index = static_cast<std::size_t>(
        std::pow(static_cast<double>(units.size()), u) - 1);
    return units[std::min(index, units.size() - 1)];
  }

  std::u16string hiragana_, katakana_, kanji_;
  std::u16string punctuation_ = u"、。「」！？";
};

std::u16string MakeText(std::size_t units, std::mt19937& random) {
  JapaneseLikeUnits source;
  std::u16string text(units, u'\0');
  for (char16_t& unit : text) unit = source.Any(random);
  return text;
}

// Words of one to four units, mostly kanji compounds, read as kana.
SubstitutionTable MakeTable(std::size_t entries, std::mt19937& random) {
  JapaneseLikeUnits source;
  std::uniform_int_distribution<std::size_t> length(1, 4);
  SubstitutionTable table(entries);
  for (SubstitutionEntry& entry : table) {
    const std::size_t patternLength = length(random);
    for (std::size_t i = 0; i < patternLength; ++i) {
      entry.pattern[i] =
          i % 3 == 2 ? source.Hiragana(random) : source.Kanji(random);
    }
    for (std::size_t i = 0; i < 2 * patternLength; ++i) {
      entry.replacement[i] = source.Hiragana(random);
    }
  }
  return table;
}

template <typename Function>
double MillisecondsOf(Function function, int repetitions) {
  double best = 1e300;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    function();
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

void BenchRewriting() {
  std::mt19937 random(1);
  const std::u16string text = MakeText(1 << 19, random);  // 1 MiB of UTF-16
  std::printf("Rewriting %zu UTF-16 units (%.1f MiB):\n", text.size(),
              static_cast<double>(text.size() * 2) / (1 << 20));
  std::printf("%10s %12s %14s %14s %10s\n", "entries", "first ms", "shipped ms",
              "reference ms", "ratio");
  for (const std::size_t entries : {100u, 1000u, 10000u}) {
    const SubstitutionTable table = MakeTable(entries, random);
    std::u16string shipped, reference;
    const double firstMs =
        MillisecondsOf([&] { shipped = ApplySubstitutions(text, table); }, 1);
    const double shippedMs =
        MillisecondsOf([&] { shipped = ApplySubstitutions(text, table); }, 5);
    const double referenceMs = MillisecondsOf(
        [&] { reference = ReferenceApplySubstitutions(text.c_str(), table); },
        1);
    if (shipped != reference) {
      std::printf("MISMATCH at %zu entries\n", entries);
      std::exit(1);
    }
    std::printf("%10zu %12.2f %14.2f %14.1f %9.0fx\n", entries, firstMs,
                shippedMs, referenceMs, referenceMs / shippedMs);
  }
}

// 19 units a pattern from 50,000: nearly every unit is in hundreds of
// patterns. The literal scan would take minutes here, so it checks only a
// short text.
void BenchWideSpreadTable() {
  const SubstitutionTable table = MakeWideSpreadTable(1'000'000, 19, 50'000, 1);
  const std::u16string text = MakeWideSpreadText(16'384, 50'000, 2);
  std::u16string shipped;
  const double firstMs =
      MillisecondsOf([&] { shipped = ApplySubstitutions(text, table); }, 1);
  const double laterMs =
      MillisecondsOf([&] { shipped = ApplySubstitutions(text, table); }, 5);
  const std::u16string shortText = text.substr(0, 32);
  if (ApplySubstitutions(shortText, table) !=
      ReferenceApplySubstitutions(shortText.c_str(), table)) {
    std::printf("MISMATCH on the wide-spread table\n");
    std::exit(1);
  }
  std::printf(
      "\nRewriting %zu units with %zu wide-spread entries: first call "
      "%.0f ms, later calls %.1f ms\n",
      text.size(), table.size(), firstMs, laterMs);
}

void BenchLoading() {
  char directory[] = "/tmp/talvoro-bench-XXXXXX";
  if (::mkdtemp(directory) == nullptr) return;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  {
    std::ofstream out("DataFile.ini", std::ios::binary);
    const std::u16string line = u"123,今日の天気,きょうのてんき\r\n";
    std::size_t bytes = 0;
    for (; bytes < 10u << 20; bytes += line.size() * 2) {
      for (const char16_t unit : line) {
        out.put(static_cast<char>(unit & 0xFF));
        out.put(static_cast<char>(unit >> 8));
      }
    }
  }
  int entries = 0;
  const double loadMs = MillisecondsOf(
      [&] {
        g_substitutionTable.clear();
        entries = LoadSubstitutionTable();
      },
      5);
  std::printf("\nLoading a 10 MiB DataFile.ini: %d entries in %.1f ms\n",
              entries, loadMs);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);
}

}  // namespace

int main() {
  BenchRewriting();
  BenchWideSpreadTable();
  BenchLoading();
  return 0;
}
