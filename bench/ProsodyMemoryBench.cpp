// Peak memory of `talvoro-say --prosody` on one 10 MB line of mixed
// Japanese text (sentences, numbers, Latin words, no line break), as a
// whole process: prints the peak resident size, the bytes it takes per
// character of the line and the time. Exit code 1 when the run fails.
//
// Usage: talvoro_bench_prosody_memory [megabytes, default 10]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One sentence of each kind the reading handles: words, a date, an amount,
// loanwords, an address.
constexpr std::string_view kSentences =
    "吾輩は猫である。名前はまだ無い。2026年4月1日、費用は3,500円です。"
    "iPhoneとWi-Fiの設定は、https://example.jp/を見てください。";

}  // namespace

int main(int argc, char** argv) {
  const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  char pattern[] = "/tmp/talvoro-prosody-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const fs::path directory = pattern;
  const fs::path text = directory / "line.txt";
  std::size_t characters = 0;
  {
    std::ofstream out(text, std::ios::binary);
    const std::size_t bytes = static_cast<std::size_t>(megabytes) * 1000000;
    std::size_t written = 0;
    std::size_t perCopy = 0;
    for (unsigned char c : kSentences) perCopy += (c & 0xC0) != 0x80;
    while (written + kSentences.size() <= bytes) {
      out << kSentences;
      written += kSentences.size();
      characters += perCopy;
    }
  }
  std::vector<std::string> argvSay = {TALVORO_SAY, "--no-substitute",
                                      "--prosody"};
  std::vector<char*> args;
  for (std::string& arg : argvSay) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, text.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  const bool ran = spawned == 0 && wait4(child, &status, 0, &usage) == child &&
                   WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - start;
  fs::remove_all(directory);
  if (!ran) {
    std::printf("talvoro-say --prosody failed\n");
    return 1;
  }
  const double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
  std::printf(
      "--prosody on a %d MB line (%zu characters): peak %.1f MB, %.1f bytes "
      "a character, %.2f s\n",
      megabytes, characters, peakBytes / 1e6, peakBytes / characters,
      took.count());
  return 0;
}
