// Rewriting a 1 MiB Japanese-like text with tables of 100, 1,000 and 10,000
// entries, shipped scan against the literal reference scan side by side; a
// table of 1,000,000 wide-spread patterns, first call (which builds what the
// rewriting needs) against later ones; and loading a 10 MiB DataFile.ini.
// Prints times and ratios. The same rewriting as whole processes
// (talvoro-say against a literal-scan program) is talvoro_bench_say_process.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/JapaneseLikeText.h"
#include "substitution/ApplySubstitutions.h"
#include "substitution/SubstitutionFile.h"
#include "substitution/testing/ReferenceSubstitution.h"
#include "substitution/testing/WideSpreadTable.h"

namespace {

using Clock = std::chrono::steady_clock;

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
