// Measures the processor time that a paused text costs the speech worker:
// a text is queued on the fake engine, paused, and the process's CPU time is
// taken over the pause. For comparison the same is done with an engine whose
// wait returns at once, which is what a poll without a pause costs.
//
// Usage: talvoro_paused_cpu [seconds per measurement, default 5]
//
// Processor time comes from getrusage; where that is missing (Windows) only
// the rate of status polls is shown.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__unix__)
#include <sys/resource.h>
#endif

#include "speech/SpeechQueue.h"
#include "speech/SpeechState.h"
#include "speech/VoiceControl.h"
#include "speech/testing/FakeSpeechEngine.h"

namespace {

using namespace std::chrono_literals;

struct CpuTimes {
  double user = 0;
  double system = 0;
};

bool ProcessCpuTimes(CpuTimes& times) {
#if defined(__unix__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return false;
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  times = {seconds(usage.ru_utime), seconds(usage.ru_stime)};
  return true;
#else
  (void)times;
  return false;
#endif
}

bool MeasurePausedText(const char* label, bool waitReturnsAtOnce,
                       std::chrono::duration<double> pause) {
  FakeSpeechEngine engine;
  engine.SetRecordPolls(false);
  engine.SetWaitReturnsAtOnce(waitReturnsAtOnce);
  engine.SpeakAutomatically([](const std::u16string&) {
    return std::chrono::duration_cast<FakeSpeechEngine::Duration>(1h);
  });
  InstallSpeechEngine(&engine);
  QueueTextForReading(u"一時停止したままの文");
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (g_speechState.speaking == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "%s: the text never started\n", label);
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  PauseSpeech();

  const std::int64_t polls0 = engine.StatusCalls();
  CpuTimes cpu0;
  CpuTimes cpu1;
  const bool cpuKnown = ProcessCpuTimes(cpu0);
  const auto wall0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(pause);
  ProcessCpuTimes(cpu1);
  const std::chrono::duration<double> wall =
      std::chrono::steady_clock::now() - wall0;
  const std::int64_t polls = engine.StatusCalls() - polls0;

  StopSpeech();
  const bool idle = WaitForSpeechIdle(5s);
  InstallSpeechEngine(nullptr);
  if (!idle) {
    std::fprintf(stderr, "%s: the worker did not end after STOP\n", label);
    return false;
  }
  const double polls_per_second = static_cast<double>(polls) / wall.count();
  if (cpuKnown) {
    const double user = cpu1.user - cpu0.user;
    const double system = cpu1.system - cpu0.system;
    std::printf(
        "%-22s %5.2f s paused: CPU user %.4f s + system %.4f s "
        "(%.3f %% of one core), %.0f status polls/s\n",
        label, wall.count(), user, system,
        100.0 * (user + system) / wall.count(), polls_per_second);
  } else {
    std::printf("%-22s %5.2f s paused: %.0f status polls/s\n", label,
                wall.count(), polls_per_second);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: %s [seconds]\n", argv[0]);
    return 2;
  }
  const std::chrono::duration<double> pause(seconds);
  const bool waited = MeasurePausedText("wait on the engine", false, pause);
  const bool busy = MeasurePausedText("poll without a pause", true, pause);
  return waited && busy ? 0 : 1;
}
