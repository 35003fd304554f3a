// talvoro-say as a user meets it: whole processes started afresh, heard on
// the null sink's monitor of the audio server that scripts/lib/audio-
// server.sh starts (PULSE_SERVER, default sink talvoro_test). For each run
// it prints, as medians over the runs:
//   - start -> first sound: from just before the process is started to the
//     first block on the sink louder than a whisper;
//   - start -> first sample: to the first block that is not exact silence
//     (the keep-alive stream sends zeros), the first audio of the stream;
//   - last sound -> exit: from the last block with sound to the process's
//     end, for the commands that are left to finish.
// talvoro-say speaks 10 characters, a 1 MiB text (on standard input, ended
// with Ctrl+C once it is heard) and a text that opens with one long
// sentence. The references run in the same rounds: espeak-ng speaking the
// 10 characters, and pacat playing a 10 ms click, the floor of any process
// that starts and plays. Figures only: nothing here passes or fails.
//
// Usage: talvoro_bench_say_first_sound [runs, default 7]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/linux/audio/testing/MonitorRecorder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char kShortText[] = "今日は良い天気です。";  // 10 characters

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Command {
  const char* name;
  std::vector<std::string> argv;
  fs::path input = "/dev/null";
  bool stopOnceHeard = false;  // long texts: Ctrl+C once the sound is heard
};

struct Figures {
  std::vector<double> firstSound, firstSample, lastSoundToExit;
};

// Runs `command` once and adds to its `figures`. False when it did not
// start.
bool RunOnce(Command& command, MonitorRecorder& recorder, Figures& figures) {
  std::vector<char*> args;
  for (std::string& arg : command.argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY,
                                   0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;

  int status = 0;
  if (command.stopOnceHeard) {
    const auto giveUp = start + milliseconds(10000);
    while (!recorder.FirstSound(start) && Clock::now() < giveUp)
      std::this_thread::sleep_for(milliseconds(5));
    kill(child, SIGINT);
  }
  waitpid(child, &status, 0);
  const auto ended = Clock::now();
  // The monitor delivers what the sink played a few milliseconds late.
  std::this_thread::sleep_for(milliseconds(300));

  std::optional<Clock::time_point> sample, lastSound;
  for (const MonitorRecorder::Block& block : recorder.Blocks()) {
    if (block.arrived < start) continue;
    if (!sample && block.peak > 0) sample = block.arrived;
    if (block.peak > MonitorRecorder::kSoundPeak && block.arrived <= ended)
      lastSound = block.arrived;
  }
  if (const auto sound = recorder.FirstSound(start))
    figures.firstSound.push_back(Ms(*sound - start));
  if (sample) figures.firstSample.push_back(Ms(*sample - start));
  if (!command.stopOnceHeard && lastSound)
    figures.lastSoundToExit.push_back(Ms(ended - *lastSound));
  return true;
}

std::string Figure(std::vector<double> values) {
  if (values.empty()) return "      -";
  std::sort(values.begin(), values.end());
  char text[32];
  std::snprintf(text, sizeof text, "%7.1f", values[values.size() / 2]);
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::string error;
  auto recorder = MonitorRecorder::Start("", "talvoro_test.monitor", error);
  if (!recorder) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  const fs::path folder = fs::temp_directory_path() /
                          ("talvoro-first-sound-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // 1 MiB of UTF-8 that starts with the short sentence.
  std::string longText = kShortText;
  while (longText.size() < (1u << 20))
    longText +=
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  WriteFile(folder / "long.txt", longText);
  // One sentence of 150 characters with no clause mark before its end.
  std::string longSentence;
  while (longSentence.size() < 150 * 3)
    longSentence += "昔々ある所に大きな桃の木のある小さな村があって";
  longSentence += "そこには誰もが知っている話がありました。";
  WriteFile(folder / "long-sentence.txt", longSentence);
  // 10 ms of a loud square wave, 48 kHz mono.
  std::string click;
  for (int i = 0; i < 480; ++i) {
    const std::int16_t sample = (i / 24) % 2 ? 12000 : -12000;
    click.append(reinterpret_cast<const char*>(&sample), 2);
  }
  WriteFile(folder / "click.raw", click);

  const std::string say = TALVORO_SAY;
  std::vector<Command> commands = {
      {"talvoro-say, 10 characters", {say, kShortText}},
      {"talvoro-say, 1 MiB text", {say}, folder / "long.txt", true},
      {"talvoro-say, 150-character sentence",
       {say},
       folder / "long-sentence.txt",
       true},
      {"espeak-ng -v ja, 10 characters", {"espeak-ng", "-v", "ja", kShortText}},
      {"pacat, 10 ms click",
       {"pacat", "--rate=48000", "--channels=1", "--format=s16le",
        (folder / "click.raw").string()}},
  };

  std::vector<Figures> figures(commands.size());
  for (int run = -1; run < runs; ++run) {  // run -1 is a warm-up
    for (std::size_t i = 0; i < commands.size(); ++i) {
      Figures warmUp;
      if (!RunOnce(commands[i], *recorder, run < 0 ? warmUp : figures[i])) {
        std::fprintf(stderr, "cannot start %s\n", commands[i].argv[0].c_str());
        return 1;
      }
    }
  }
  fs::remove_all(folder);

  std::printf(
      "Whole processes on the null sink, medians of %d runs (ms; goals for "
      "talvoro-say: first sound <= 100, first sample <= 30, exit <= 50)\n",
      runs);
  std::printf("  %-38s %12s %12s %12s\n", "", "first sound", "first sample",
              "sound->exit");
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::printf("  %-38s %12s %12s %12s\n", commands[i].name,
                Figure(figures[i].firstSound).c_str(),
                Figure(figures[i].firstSample).c_str(),
                Figure(figures[i].lastSoundToExit).c_str());
  }
  const double espeak = Median(figures[3].firstSound);
  const double floor = Median(figures[4].firstSound);
  if (espeak > 0 && floor > 0) {
    for (int i = 0; i < 3; ++i) {
      const double ours = Median(figures[i].firstSound);
      std::printf("  %-38s %.2f x espeak-ng, %.2f x the click\n",
                  commands[i].name, ours / espeak, ours / floor);
    }
  }
  return 0;
}
