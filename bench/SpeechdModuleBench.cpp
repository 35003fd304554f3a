// Figures of sd_talvoro as speech-dispatcher runs it, with the module
// already loaded: the benchmark starts the module itself and speaks its
// protocol over pipes (what speech-dispatcher does), against a PulseAudio
// server whose default sink is a null sink with a monitor
// (scripts/lib/audio-server.sh starts one). It prints the time from a
// SPEAK to the first sound on the sink for a 10-character and for a
// 2,000-character message, and from STOP to silence.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/linux/audio/testing/MonitorRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRuns = 5;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The module as a child process, its standard input and output ours.
class Module {
 public:
  explicit Module(const char* path) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::exit(1);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      execl(path, path, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Module() {
    Send("QUIT\n");
    close(to_);
    waitpid(pid_, nullptr, 0);
  }

  void Send(const std::string& lines) {
    if (write(to_, lines.data(), lines.size()) !=
        static_cast<ssize_t>(lines.size()))
      std::exit(1);
  }
  // Reads lines until one starts with `prefix`.
  void WaitFor(const std::string& prefix) {
    while (true) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (line.rfind(prefix, 0) == 0) return;
        continue;
      }
      char chunk[4096];
      const ssize_t got = read(from_, chunk, sizeof chunk);
      if (got <= 0) {
        std::fprintf(stderr, "the module ended\n");
        std::exit(1);
      }
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }
  void Speak(const std::string& text) {
    Send("SPEAK\n");
    WaitFor("202");
    Send("<speak>" + text + "</speak>\n.\n");
    WaitFor("200");
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
};

std::string LongMessage() {
  const std::string sentence =
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  std::string text = "今日は良い天気です。";
  while (text.size() < 2000 * 3) text += sentence;  // 3 bytes a character
  return text.substr(0, 2000 * 3);
}

struct Latency {
  double begin;  // SPEAK -> BEGIN: the first audio handed to the server
  double sound;  // SPEAK -> first sound on the sink
};

// SPEAK to BEGIN and to the first sound, the message stopped once heard.
Latency FirstSound(Module& module, const MonitorRecorder& recorder,
                   const std::string& text) {
  std::vector<double> runs;
  std::vector<double> begins;
  for (int i = 0; i < kRuns; ++i) {
    std::this_thread::sleep_for(milliseconds(300));
    const Clock::time_point spoken = Clock::now();
    module.Speak(text);
    module.WaitFor("701");
    begins.push_back(Ms(Clock::now() - spoken));
    std::optional<Clock::time_point> sound;
    while (!sound && Clock::now() - spoken < std::chrono::seconds(5)) {
      std::this_thread::sleep_for(milliseconds(2));
      sound = recorder.FirstSound(spoken);
    }
    module.Send("STOP\n");
    module.WaitFor("703");
    if (sound) runs.push_back(Ms(*sound - spoken));
  }
  return {Median(begins), Median(runs)};
}

double StopToSilence(Module& module, const MonitorRecorder& recorder,
                     const std::string& text) {
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    std::this_thread::sleep_for(milliseconds(300));
    const Clock::time_point spoken = Clock::now();
    module.Speak(text);
    std::this_thread::sleep_for(milliseconds(800));
    if (!recorder.HasSound(spoken, Clock::now())) continue;
    const Clock::time_point stopped = Clock::now();
    module.Send("STOP\n");
    module.WaitFor("703");
    std::this_thread::sleep_for(milliseconds(400));
    if (auto silent = recorder.SilenceFrom(stopped, milliseconds(150)))
      runs.push_back(Ms(*silent - stopped));
  }
  return Median(runs);
}

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  std::string error;
  auto recorder = MonitorRecorder::Start("", "talvoro_test.monitor", error);
  if (!recorder) {
    std::fprintf(stderr, "cannot record the sink: %s\n", error.c_str());
    return 1;
  }
  Module module(SD_TALVORO);
  module.Send("INIT\n");
  module.WaitFor("299 ");
  module.Send("AUDIO\n");
  module.WaitFor("207");
  module.Send("audio_output_method=pulse\n.\n");
  module.WaitFor("203");
  module.Send("SET\n");
  module.WaitFor("203");
  module.Send("rate=0\npitch=0\nvolume=100\nsynthesis_voice=mei_normal\n.\n");
  module.WaitFor("203");

  const std::string shortText = "今日は良い天気です。";  // 10 characters
  const std::string longText = LongMessage();
  // The first message opens the stream; the figures are of the module
  // already speaking, as a screen reader keeps it.
  FirstSound(module, *recorder, shortText);
  std::printf("sd_talvoro (Mei Normal), medians of %d runs:\n", kRuns);
  for (const std::string* text : {&shortText, &longText}) {
    const Latency latency = FirstSound(module, *recorder, *text);
    std::printf(
        "  %5zu characters: SPEAK -> BEGIN (audio to the server) %6.1f ms, "
        "-> first sound %6.1f ms\n",
        text->size() / 3, latency.begin, latency.sound);
  }
  std::printf("  STOP -> silence:                        %6.1f ms\n",
              StopToSilence(module, *recorder, longText));
  return 0;
}
