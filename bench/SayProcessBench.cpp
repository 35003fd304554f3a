// talvoro-say as a whole process against the literal scan as a whole
// process: `talvoro-say --print --utf16 --table DataFile.ini` and
// talvoro_literal_substitute rewrite the same 1 MiB Japanese-like text with
// the same 10,000-entry table, each started afresh with its standard input
// and output on files. Prints both times, their ratio, and whether the two
// outputs are byte for byte the same (exit code 1 when they are not).
//
// Usage: talvoro_bench_say_process [talvoro-say runs, default 9]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/JapaneseLikeText.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `argv` with standard input from `in` and standard output to `out`;
// the wall-clock milliseconds from its start to its end, or a negative
// value when it could not run or did not end with exit code 0.
double RunMilliseconds(const std::vector<std::string>& argv, const fs::path& in,
                       const fs::path& out) {
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  const std::chrono::duration<double, std::milli> took = Clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return took.count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  char pattern[] = "/tmp/talvoro-say-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const fs::path directory = pattern;
  const fs::path text = directory / "text.u16";
  const fs::path table = directory / "DataFile.ini";
  const fs::path sayOut = directory / "say.u16";
  const fs::path literalOut = directory / "literal.u16";

  std::mt19937 random(1);
  constexpr std::size_t kUnits = 1 << 19;  // 1 MiB of UTF-16
  constexpr std::size_t kEntries = 10000;
  WriteFile(text, Utf16LeBytes(MakeText(kUnits, random)));
  WriteFile(table, Utf16LeBytes(DataFileText(MakeTable(kEntries, random))));

  const std::vector<std::string> say = {TALVORO_SAY, "--print", "--utf16",
                                        "--table", table.string()};
  const std::vector<std::string> literal = {TALVORO_LITERAL_SUBSTITUTE,
                                            table.string()};
  int result = 0;
  std::vector<double> sayMs;
  RunMilliseconds(say, text, sayOut);  // warm-up: files and libraries cached
  for (int i = 0; i < runs && result == 0; ++i) {
    sayMs.push_back(RunMilliseconds(say, text, sayOut));
    if (sayMs.back() < 0) result = 1;
  }
  const double literalMs = RunMilliseconds(literal, text, literalOut);
  if (result != 0 || literalMs < 0) {
    std::printf("a process failed\n");
    result = 1;
  } else {
    const std::string sayBytes = ReadFile(sayOut);
    const bool same = sayBytes == ReadFile(literalOut);
    const double sayMedian = Median(sayMs);
    std::printf(
        "Whole process, %zu UTF-16 units, %zu entries:\n"
        "  talvoro-say --print --utf16 --table %10.1f ms (median of %d)\n"
        "  literal scan                         %10.1f ms\n"
        "  ratio %.0fx, outputs %s (%zu bytes)\n",
        kUnits, kEntries, sayMedian, runs, literalMs, literalMs / sayMedian,
        same ? "identical" : "DIFFER", sayBytes.size());
    if (!same) result = 1;
  }
  fs::remove_all(directory);
  return result;
}
