// Measures the processor time that a paused text costs the speech worker:
// a text is queued on the fake engine, paused, and the process's CPU time is
// taken over the pause. For comparison the same is done with an engine whose
// wait returns at once, which is what a poll without a pause costs.
//
// Usage: talvoro_paused_cpu [seconds per measurement, default 5]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "speech/SpeechQueue.h"
#include "speech/SpeechState.h"
#include "speech/VoiceControl.h"
#include "speech/testing/FakeSpeechEngine.h"

namespace {

using namespace std::chrono_literals;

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
  const std::clock_t cpu0 = std::clock();
  const auto wall0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(pause);
  const std::clock_t cpu1 = std::clock();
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
  const double cpu = static_cast<double>(cpu1 - cpu0) / CLOCKS_PER_SEC;
  std::printf(
      "%-22s %6.2f s paused: CPU %8.4f s (%7.3f %% of one core), "
      "%10.0f status polls/s\n",
      label, wall.count(), cpu, 100.0 * cpu / wall.count(),
      static_cast<double>(polls) / wall.count());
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
