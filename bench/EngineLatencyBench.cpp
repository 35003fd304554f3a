// Figures of the Linux speech engine with its default voice (Mei Normal,
// HTS) against a running PulseAudio server whose default sink is a null
// sink with a monitor (scripts/lib/audio-server.sh starts one): time from
// Speak to the first sample handed to the server for a short and for a
// 1 MiB text, how much faster than real time the engine speaks into a WAV
// file on one core, peak memory while the long text is spoken through the
// speech core, CPU and wake-ups while it is paused, and how soon pause, resume
// and purge are heard on the sink's monitor.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sndfile.h>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/linux/audio/testing/MonitorRecorder.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char16_t kShortText[] = u"今日は良い天気です。";  // 10 characters
constexpr std::size_t kLongTextBytes = 1 << 20;             // as UTF-16
constexpr int kLatencyRuns = 9;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Starts as the short text does, so that only the length differs.
std::u16string LongText() {
  const std::u16string sentence =
      u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
      u"何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している"
      u"。";
  std::u16string text = kShortText;
  while (text.size() < kLongTextBytes / 2) text += sentence;
  text.resize(kLongTextBytes / 2);
  return text;
}

// Continuous speech with few gaps, for the reaction figures.
std::u16string SteadyText() {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"あいうえおかきくけこさしすせそ ";
  return text;
}

std::unique_ptr<EngineVoice> NewVoice(SpeechEngine& engine) {
  std::unique_ptr<EngineVoice> voice;
  if (engine.CreateVoice(voice) < 0) {
    std::fprintf(stderr, "cannot create a voice\n");
    std::exit(1);
  }
  voice->SetVolume(100);
  voice->SetRate(0);
  return voice;
}

std::uint32_t State(EngineVoice& voice) {
  VoiceStatus status;
  voice.GetStatus(status);
  return status.runningState;
}

// Waits until the voice reports `state`; false after `limit`.
bool WaitForState(EngineVoice& voice, std::uint32_t state, milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (State(voice) != state) {
    if (Clock::now() > end) return false;
    voice.WaitForChange(milliseconds(50));
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Max(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// Speak to first sample handed to the server, as voice control does it: a
// new voice, set up, then Speak.
struct Latencies {
  std::vector<double> firstSample;
  std::vector<double> speakCall;  // Speak itself, which copies the text
};

Latencies FirstAudioLatencies(SpeechEngine& engine,
                              const std::u16string& text) {
  Latencies latencies;
  for (int run = 0; run < kLatencyRuns; ++run) {
    auto voice = NewVoice(engine);
    const auto start = Clock::now();
    voice->Speak(text.c_str());
    latencies.speakCall.push_back(Ms(Clock::now() - start));
    if (!WaitForState(*voice, SPRS_IS_SPEAKING, milliseconds(5000))) {
      std::fprintf(stderr, "no audio reached the server\n");
      std::exit(1);
    }
    latencies.firstSample.push_back(Ms(Clock::now() - start));
    voice->Purge();
  }
  return latencies;
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::string(field).size());
  }
  return -1;
}

// Times the threads of this process went to sleep and were woken, per
// second, over `span` (this thread's own sleep through it counts once).
double WakeupsPerSecond(milliseconds span) {
  auto count = [] {
    long total = 0;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream status(task.path() / "status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
          total += std::atol(line.c_str() + 24);
      }
    }
    return total;
  };
  const long before = count();
  const auto start = Clock::now();
  std::this_thread::sleep_for(span);
  const long after = count();
  return static_cast<double>(after - before - 1) /
         (Ms(Clock::now() - start) / 1000.0);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct SynthesisSpeed {
  double speechSeconds = 0;
  double wallSeconds = 0;
  double cpuSeconds = 0;
};

// A few paragraphs spoken into a WAV file, the reading and synthesis
// threads held to one core (they inherit the mask of the thread that
// starts them). The file receives the audio as fast as it is made.
SynthesisSpeed MeasureSynthesisSpeed() {
  SynthesisSpeed speed;
  cpu_set_t all, one;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  sched_setaffinity(0, sizeof one, &one);
  char path[] = "/tmp/talvoro-bench-XXXXXX.wav";
  const int fd = mkstemps(path, 4);
  if (fd >= 0) close(fd);
  std::u16string text;
  for (int i = 0; i < 3; ++i) text += LongText().substr(0, 120);
  {
    LinuxOutput output;
    output.wavPath = path;
    JapaneseEngineOptions options;
    options.platform = LinuxEnginePlatform(output);
    std::string error;
    auto engine = CreateJapaneseSpeechEngine(options, error);
    if (engine) {
      auto voice = NewVoice(*engine);
      const double cpuBefore = CpuSeconds();
      const auto start = Clock::now();
      voice->Speak(text.c_str());
      WaitForState(*voice, SPRS_DONE, milliseconds(120000));
      speed.wallSeconds = Ms(Clock::now() - start) / 1000.0;
      speed.cpuSeconds = CpuSeconds() - cpuBefore;
    }
  }
  SF_INFO info{};
  if (SNDFILE* file = sf_open(path, SFM_READ, &info)) {
    speed.speechSeconds = static_cast<double>(info.frames) / info.samplerate;
    sf_close(file);
  }
  std::remove(path);
  sched_setaffinity(0, sizeof all, &all);
  return speed;
}

struct Reactions {
  std::vector<double> pause, resume, purge, done, heard;
};

Reactions MeasureReactions(SpeechEngine& engine, MonitorRecorder& recorder,
                           int runs) {
  Reactions reactions;
  const std::u16string text = SteadyText();
  for (int run = 0; run < runs; ++run) {
    auto voice = NewVoice(engine);
    voice->Speak(text.c_str());
    WaitForState(*voice, SPRS_IS_SPEAKING, milliseconds(5000));
    std::this_thread::sleep_for(milliseconds(700));
    const auto paused = Clock::now();
    voice->Pause();
    std::this_thread::sleep_for(milliseconds(600));
    const auto resumed = Clock::now();
    voice->Resume();
    std::this_thread::sleep_for(milliseconds(700));
    const auto purged = Clock::now();
    voice->Purge();
    std::this_thread::sleep_for(milliseconds(500));
    if (auto silent = recorder.SilenceFrom(paused, milliseconds(150)))
      reactions.pause.push_back(Ms(*silent - paused));
    if (auto sound = recorder.FirstSound(resumed))
      reactions.resume.push_back(Ms(*sound - resumed));
    if (auto silent = recorder.SilenceFrom(purged, milliseconds(150)))
      reactions.purge.push_back(Ms(*silent - purged));

    // A short text spoken to its end: when the status says done against
    // when the sink fell silent.
    auto ending = NewVoice(engine);
    const auto spoken = Clock::now();
    ending->Speak(kShortText);
    WaitForState(*ending, SPRS_DONE, milliseconds(10000));
    const auto done = Clock::now();
    std::this_thread::sleep_for(milliseconds(300));
    const auto heard = recorder.SoundSpan(spoken, Clock::now());
    if (auto first = recorder.FirstSound(spoken)) {
      reactions.heard.push_back(Ms(*first - spoken));
      if (auto silent = recorder.SilenceFrom(*first + heard, milliseconds(100)))
        reactions.done.push_back(Ms(done - *silent));
    }
  }
  return reactions;
}

// The longest silence between the first and the last sound after `from`.
double LongestGap(const MonitorRecorder& recorder, Clock::time_point from) {
  std::optional<Clock::time_point> lastSound;
  double longest = 0;
  for (const MonitorRecorder::Block& block : recorder.Blocks()) {
    if (block.arrived < from || block.peak <= MonitorRecorder::kSoundPeak)
      continue;
    if (lastSound) longest = std::max(longest, Ms(block.arrived - *lastSound));
    lastSound = block.arrived;
  }
  return longest;
}

// The silence between two sentences: in one text, and as two texts spoken
// one after the other, each by a voice of its own, as the speech worker
// speaks queued texts.
struct TextGaps {
  std::vector<double> inOneText, betweenTexts;
};

TextGaps MeasureTextGaps(SpeechEngine& engine, MonitorRecorder& recorder,
                         int runs) {
  TextGaps gaps;
  const std::u16string twice = std::u16string(kShortText) + kShortText;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    auto voice = NewVoice(engine);
    voice->Speak(twice.c_str());
    WaitForState(*voice, SPRS_DONE, milliseconds(10000));
    voice.reset();
    std::this_thread::sleep_for(milliseconds(300));
    gaps.inOneText.push_back(LongestGap(recorder, start));

    start = Clock::now();
    for (int text = 0; text < 2; ++text) {
      auto own = NewVoice(engine);
      own->Speak(kShortText);
      WaitForState(*own, SPRS_DONE, milliseconds(10000));
    }
    std::this_thread::sleep_for(milliseconds(300));
    gaps.betweenTexts.push_back(LongestGap(recorder, start));
  }
  return gaps;
}

void PrintRow(const char* name, const std::vector<double>& values,
              const char* goal) {
  if (values.empty()) {
    std::printf("  %-38s not measured\n", name);
    return;
  }
  std::printf("  %-38s median %7.1f ms  max %7.1f ms   (%s)\n", name,
              Median(values), Max(values), goal);
}

}  // namespace

// talvoro_bench_engine_latency [RUNS]: RUNS rounds (default 5) of the
// heard reactions and of the gaps between texts, each some seconds long.
int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::string error;
  if (!CheckJapaneseSpeech(LinuxEnginePlatform(), error)) {
    std::fprintf(stderr, "speech engine unavailable: %s\n", error.c_str());
    return 1;
  }
  JapaneseEngineOptions options;
  options.platform = LinuxEnginePlatform();
  auto engine = CreateJapaneseSpeechEngine(options, error);
  if (!engine) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::u16string shortText = kShortText;
  const std::u16string longText = LongText();
  FirstAudioLatencies(*engine, shortText);  // warm-up

  const auto shortLatency = FirstAudioLatencies(*engine, shortText);
  const auto longLatency = FirstAudioLatencies(*engine, longText);

  const SynthesisSpeed synthesis = MeasureSynthesisSpeed();

  // Memory, CPU and wake-ups while the long text is spoken through the
  // speech core (queue, worker, voice control), as the window speaks it,
  // and then paused.
  const long baseline = StatusKilobytes("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";  // restart VmHWM
  InstallSpeechEngine(engine.get());
  QueueTextForReading(longText);
  std::this_thread::sleep_for(milliseconds(3000));
  const long peak = StatusKilobytes("VmHWM:");
  const double speakingWakeups = WakeupsPerSecond(milliseconds(2000));
  PauseSpeech();
  std::this_thread::sleep_for(milliseconds(300));
  const double cpuBefore = CpuSeconds();
  const auto wallBefore = Clock::now();
  const double pausedWakeups = WakeupsPerSecond(milliseconds(3000));
  const double pausedCpu =
      (CpuSeconds() - cpuBefore) / (Ms(Clock::now() - wallBefore) / 1000.0);
  ResumeSpeech();
  StopSpeech();
  WaitForSpeechIdle(milliseconds(5000));
  InstallSpeechEngine(nullptr);

  // Recording runs only now: its own thread would count as paused CPU.
  auto recorder = MonitorRecorder::Start("", "talvoro_test.monitor", error);
  if (!recorder) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const Reactions reactions = MeasureReactions(*engine, *recorder, runs);
  const TextGaps gaps = MeasureTextGaps(*engine, *recorder, runs);

  std::printf("Linux speech engine (Mei Normal, HTS Engine + PulseAudio)\n");
  PrintRow("speak -> first sample, 10 characters", shortLatency.firstSample,
           "goal <= 100 ms");
  PrintRow("speak -> first sample, 1 MiB text", longLatency.firstSample,
           "goal <= 100 ms");
  std::printf(
      "  %-38s %7.2f                   (goal near 1)\n",
      "ratio 1 MiB / 10 characters (medians)",
      Median(longLatency.firstSample) / Median(shortLatency.firstSample));
  PrintRow("  of it, Speak copying the 1 MiB text", longLatency.speakCall,
           "part of the 1 MiB figure");
  std::printf(
      "  %-38s %7.1f x real time (%.1f s of speech in %.2f s, %.2f s CPU)"
      "   (goal >= 20 x)\n",
      "speed on one core, text to WAV file",
      synthesis.wallSeconds > 0
          ? synthesis.speechSeconds / synthesis.wallSeconds
          : 0.0,
      synthesis.speechSeconds, synthesis.wallSeconds, synthesis.cpuSeconds);
  std::printf("  %-38s %7.1f MB (resident before: %.1f MB)   (goal < 150 MB)\n",
              "peak memory speaking 1 MiB", peak / 1024.0, baseline / 1024.0);
  std::printf("  %-38s %7.2f %% of a core                (goal <= 0.05 %%)\n",
              "CPU while paused", pausedCpu * 100.0);
  std::printf("  %-38s %7.1f a second                  (goal <= 5)\n",
              "wake-ups while paused, all threads", pausedWakeups);
  std::printf("  %-38s %7.1f a second                  (the audio stream's)\n",
              "wake-ups while speaking, all threads", speakingWakeups);
  PrintRow("speak -> sound on the sink, 10 chars", reactions.heard,
           "heard; a text opens with 5 ms of silence");
  PrintRow("pause -> silent on the sink", reactions.pause, "heard");
  PrintRow("resume -> sound on the sink", reactions.resume, "heard");
  PrintRow("purge -> silent on the sink", reactions.purge, "heard");
  PrintRow("sink silent at the end -> status done", reactions.done, "heard");
  PrintRow("silence between sentences, one text", gaps.inOneText, "heard");
  PrintRow("silence between two queued texts", gaps.betweenTexts,
           "heard; goal: no more than in one text");
  return 0;
}
