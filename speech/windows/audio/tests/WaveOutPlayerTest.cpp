// The waveOut player with a tone source of its own, under Wine.
//
//   WaveOutPlayerTest sequence   plays a tone, pauses it, resumes, flushes,
//                                plays a second tone to its end, then a third
//                                with a player made paused; prints when it
//                                did each, for check_recording.py to compare
//                                with what the null sink's monitor heard
//   WaveOutPlayerTest unavailable  with no audio server (or a stopped one):
//                                the player fails, within its bound, with a
//                                reason, and its destruction does not hang
//   WaveOutPlayerTest stall      plays a tone and prints "playing": the
//                                caller then stops the audio server, and the
//                                player must fail and be destroyed at once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "speech/windows/audio/WaveOutPlayer.h"
#include "tests/win32/Check.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kSampleRate = 48000;
constexpr std::size_t kEndless = std::numeric_limits<std::size_t>::max();

std::size_t Samples(milliseconds length) {
  return static_cast<std::size_t>(kSampleRate * length.count() / 1000);
}

long long Ms(Clock::duration d) {
  return std::chrono::duration_cast<milliseconds>(d).count();
}

// A sine tone of a given length, as a voice's speech: the marks count what
// has been pulled, and PlayedOut counts only for the latest mark once all of
// it is pulled.
class ToneSource final : public PlaybackSource {
 public:
  void Play(double hertz, std::size_t samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    hertz_ = hertz;
    phase_ = 0;
    remaining_ = samples;
    firstPull_.reset();
    playedOut_.reset();
    ++mark_;
  }

  // As a voice's purge: nothing waits any more, and an earlier mark no
  // longer counts.
  void Drop() {
    std::lock_guard<std::mutex> lock(mutex_);
    remaining_ = 0;
    ++mark_;
  }

  Pulled Pull(std::int16_t* out, std::size_t max) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t count = std::min(max, remaining_);
    for (std::size_t i = 0; i < count; ++i, ++phase_) {
      out[i] = static_cast<std::int16_t>(
          8000 * std::sin(2 * 3.14159265358979 * hertz_ *
                          static_cast<double>(phase_) / kSampleRate));
    }
    if (remaining_ != kEndless) remaining_ -= count;
    if (count > 0) {
      ++mark_;
      if (!firstPull_) firstPull_ = Clock::now();
    }
    changed_.notify_all();
    return {count, remaining_ == 0, mark_};
  }

  void PlayedOut(std::uint64_t mark) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (mark != mark_ || remaining_ != 0) return;
    playedOut_ = Clock::now();
    changed_.notify_all();
  }

  void PlaybackFailed(std::uint64_t, const std::string& reason) override {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = reason;
    failedAt_ = Clock::now();
    changed_.notify_all();
  }

  std::optional<Clock::time_point> WaitForFirstPull(milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return firstPull_.has_value(); });
    return firstPull_;
  }
  std::optional<Clock::time_point> WaitForPlayedOut(milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return playedOut_.has_value(); });
    return playedOut_;
  }
  std::optional<Clock::time_point> WaitForFailure(milliseconds timeout,
                                                  std::string& reason) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return failedAt_.has_value(); });
    reason = failure_;
    return failedAt_;
  }
  bool FailureReported() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failedAt_.has_value();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  double hertz_ = 440;
  std::size_t phase_ = 0;
  std::size_t remaining_ = 0;
  std::uint64_t mark_ = 0;
  std::optional<Clock::time_point> firstPull_;
  std::optional<Clock::time_point> playedOut_;
  std::optional<Clock::time_point> failedAt_;
  std::string failure_;
};

void SleepUntil(Clock::time_point when) { std::this_thread::sleep_until(when); }

int Sequence() {
  ToneSource source;
  auto player = std::make_unique<WaveOutPlayer>(source, 1, kSampleRate, false);
  const Clock::time_point created = Clock::now();
  source.Play(440, kEndless);
  player->Kick();
  const auto first = source.WaitForFirstPull(milliseconds(3000));
  if (!Check(first.has_value(), "the player pulls the tone"))
    return CheckSummary();
  std::printf("open-to-first-pull %lld\n", Ms(*first - created));

  SleepUntil(*first + milliseconds(600));
  const Clock::time_point paused = Clock::now();
  player->SetPaused(true);
  SleepUntil(paused + milliseconds(500));
  const Clock::time_point resumed = Clock::now();
  player->SetPaused(false);
  SleepUntil(resumed + milliseconds(500));
  const Clock::time_point flushed = Clock::now();
  source.Drop();
  player->Flush();
  SleepUntil(flushed + milliseconds(400));

  const Clock::time_point second = Clock::now();
  source.Play(880, Samples(milliseconds(300)));
  player->Kick();
  const auto secondDone = source.WaitForPlayedOut(milliseconds(3000));
  Check(secondDone.has_value(), "a tone played to its end is reported so");
  if (secondDone) {
    Check(*secondDone - second >= milliseconds(250),
          "not reported before its 300 ms were played",
          std::to_string(Ms(*secondDone - second)) + " ms");
  }
  const Clock::time_point closing = Clock::now();
  player.reset();
  Check(Clock::now() - closing < milliseconds(600),
        "a player is destroyed at once",
        std::to_string(Ms(Clock::now() - closing)) + " ms");

  // A player made paused (the voice was paused when it needed a new one)
  // stays silent until resumed.
  player = std::make_unique<WaveOutPlayer>(source, 2, kSampleRate, true);
  source.Play(660, Samples(milliseconds(200)));
  player->Kick();
  std::this_thread::sleep_for(milliseconds(600));
  const Clock::time_point third = Clock::now();
  player->SetPaused(false);
  Check(source.WaitForPlayedOut(milliseconds(3000)).has_value(),
        "a player made paused plays once resumed");
  Check(!source.FailureReported() && !player->Failed(), "no failure");
  player.reset();

  std::printf(
      "TIMELINE pause=%lld resume=%lld flush=%lld second=%lld "
      "third=%lld\n",
      Ms(paused - *first), Ms(resumed - *first), Ms(flushed - *first),
      Ms(second - *first), Ms(third - *first));
  return CheckSummary();
}

int Unavailable() {
  ToneSource source;
  const Clock::time_point created = Clock::now();
  auto player = std::make_unique<WaveOutPlayer>(source, 7, kSampleRate, false);
  Check(Clock::now() - created < milliseconds(200),
        "the player is made without waiting for the device");
  source.Play(440, Samples(milliseconds(500)));
  player->Kick();
  std::string reason;
  const auto failed = source.WaitForFailure(milliseconds(5000), reason);
  if (Check(failed.has_value(), "the player fails")) {
    const long long after = Ms(*failed - created);
    std::printf("failed after %lld ms: %s\n", after, reason.c_str());
    Check(after < 3000, "within the open's bound of 2 s",
          std::to_string(after) + " ms");
    Check(!reason.empty(), "with a reason");
  }
  Check(player->Failed(), "Failed() says so");
  const Clock::time_point closing = Clock::now();
  player.reset();
  Check(Clock::now() - closing < milliseconds(600),
        "its destruction does not hang",
        std::to_string(Ms(Clock::now() - closing)) + " ms");
  return CheckSummary();
}

// The audio server is stopped (by the caller, on "playing") while a tone
// plays: the player fails within its bound, and is destroyed at once.
int Stall() {
  ToneSource source;
  auto player = std::make_unique<WaveOutPlayer>(source, 3, kSampleRate, false);
  source.Play(440, kEndless);
  player->Kick();
  if (!Check(source.WaitForFirstPull(milliseconds(3000)).has_value(),
             "the player pulls the tone"))
    return CheckSummary();
  std::this_thread::sleep_for(milliseconds(300));
  std::printf("playing\n");
  std::fflush(stdout);
  const Clock::time_point stopped = Clock::now();
  std::string reason;
  const auto failed = source.WaitForFailure(milliseconds(8000), reason);
  if (Check(failed.has_value(), "the player fails once the server stops")) {
    std::printf("failed after %lld ms: %s\n", Ms(*failed - stopped),
                reason.c_str());
  }
  const Clock::time_point closing = Clock::now();
  player.reset();
  Check(Clock::now() - closing < milliseconds(600),
        "its destruction does not hang",
        std::to_string(Ms(Clock::now() - closing)) + " ms");
  return CheckSummary();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "sequence") return Sequence();
  if (mode == "unavailable") return Unavailable();
  if (mode == "stall") return Stall();
  std::fprintf(stderr, "usage: WaveOutPlayerTest sequence|unavailable|stall\n");
  return 2;
}
