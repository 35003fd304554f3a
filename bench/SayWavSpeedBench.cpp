// talvoro-say --wav as a whole process, held to one processor and to four:
// how much faster than real time the file is made, the ratio of the two,
// and whether the two files are the same byte for byte; Debian's
// open_jtalk on one processor as the reference (it reads only its input's
// first line, at most about 1,000 bytes, so it gets that much of the text).
// Figures only: nothing here passes or fails.
//
// Usage: talvoro_bench_say_wav_speed [runs, default 3]
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sndfile.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kSentences[] =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。";

// Runs `argv` on the processors `cpus`, standard input from `in`; wall
// seconds, or a negative value when it failed.
double RunSeconds(std::vector<std::string> argv, const cpu_set_t& cpus,
                  const fs::path& in) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    sched_setaffinity(0, sizeof cpus, &cpus);
    const int input = open(in.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    dup2(input, 0);
    dup2(null, 1);
    dup2(null, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double SpeechSeconds(const fs::path& wav) {
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  if (file == nullptr) return 0;
  sf_close(file);
  return static_cast<double>(info.frames) / info.samplerate;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Case {
  const char* name;
  std::vector<std::string> argv;
  cpu_set_t cpus;
  fs::path input;
  fs::path wav;
  std::vector<double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const fs::path folder = fs::temp_directory_path() /
                          ("talvoro-wav-speed-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string text;
  for (int i = 0; i < 16; ++i) text += kSentences;
  std::ofstream(folder / "text.txt") << text << '\n';
  std::string line = text.substr(0, 1000);
  while (!line.empty() && (line.back() & 0xC0) == 0x80) line.pop_back();
  line.pop_back();  // the lead byte of the character cut short
  std::ofstream(folder / "line.txt") << line << '\n';

  // The first processors this process may use.
  cpu_set_t allowed, one, four;
  sched_getaffinity(0, sizeof allowed, &allowed);
  CPU_ZERO(&one);
  CPU_ZERO(&four);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 4; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    if (taken == 0) CPU_SET(cpu, &one);
    CPU_SET(cpu, &four);
    ++taken;
  }

  const std::string say = TALVORO_SAY;
  std::vector<Case> cases = {
      {"talvoro-say --wav, one processor",
       {say, "--wav", (folder / "one.wav").string()},
       one,
       folder / "text.txt",
       folder / "one.wav",
       {}},
      {"talvoro-say --wav, four processors",
       {say, "--wav", (folder / "four.wav").string()},
       four,
       folder / "text.txt",
       folder / "four.wav",
       {}},
      {"open_jtalk, one processor (1,000 bytes)",
       {"open_jtalk", "-x", "/var/lib/mecab/dic/open-jtalk/naist-jdic", "-m",
        MEI_NORMAL_VOICE, "-ow", (folder / "open_jtalk.wav").string(),
        (folder / "line.txt").string()},
       one,
       "/dev/null",
       folder / "open_jtalk.wav",
       {}},
  };
  for (int run = 0; run < runs; ++run) {
    for (Case& c : cases) {
      const double seconds = RunSeconds(c.argv, c.cpus, c.input);
      if (seconds > 0) c.seconds.push_back(seconds);
    }
  }

  std::printf("Text to WAV file, whole processes, medians of %d runs\n", runs);
  for (const Case& c : cases) {
    const double wall = Median(c.seconds);
    const double speech = SpeechSeconds(c.wav);
    if (wall <= 0 || speech <= 0) {
      std::printf("  %-42s not measured\n", c.name);
      continue;
    }
    std::printf("  %-42s %6.2f s for %6.1f s of speech: %6.1f x real time\n",
                c.name, wall, speech, speech / wall);
  }
  const double oneCore = Median(cases[0].seconds);
  const double fourCores = Median(cases[1].seconds);
  if (oneCore > 0 && fourCores > 0) {
    std::printf("  %-42s %6.2f x   (goal >= 3.5 x)\n",
                "four processors against one", oneCore / fourCores);
    std::printf("  %-42s %s\n", "the two files byte for byte",
                ReadFile(cases[0].wav) == ReadFile(cases[1].wav) ? "the same"
                                                                 : "DIFFER");
  }
  fs::remove_all(folder);
  return 0;
}
