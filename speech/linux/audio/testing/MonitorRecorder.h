// Records what a PulseAudio sink plays, through its monitor source, in
// blocks of a few milliseconds stamped with the time they arrived. Tests
// and the benchmark use it to see when speech is heard and when it stops.
#pragma once

#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class MonitorRecorder {
 public:
  using Clock = std::chrono::steady_clock;
  struct Block {
    Clock::time_point arrived;
    int peak;  // largest absolute sample over both channels
  };

  // Starts recording `source` ("talvoro_test.monitor") of `server` (empty:
  // the default). Null, with `error`, when the server cannot be reached.
  static std::unique_ptr<MonitorRecorder> Start(const std::string& server,
                                                const std::string& source,
                                                std::string& error);
  ~MonitorRecorder();
  MonitorRecorder(const MonitorRecorder&) = delete;
  MonitorRecorder& operator=(const MonitorRecorder&) = delete;

  static constexpr std::chrono::milliseconds kBlock{5};
  // Peaks above this count as sound (speech peaks reach thousands).
  static constexpr int kSoundPeak = 200;

  std::vector<Block> Blocks() const;
  // Arrival of the first block with sound at or after `from`.
  std::optional<Clock::time_point> FirstSound(Clock::time_point from) const;
  // Arrival of the first block of the first silent run, starting at or
  // after `from`, that lasts at least `quiet` (or until the last block, when
  // the recording ends silent and has lasted that long).
  std::optional<Clock::time_point> SilenceFrom(
      Clock::time_point from, std::chrono::milliseconds quiet) const;
  // How long sound is heard in [from, to): the span from the first to the
  // last block with sound.
  std::chrono::milliseconds SoundSpan(Clock::time_point from,
                                      Clock::time_point to) const;
  // True when some block in [from, to) has sound.
  bool HasSound(Clock::time_point from, Clock::time_point to) const;

 private:
  explicit MonitorRecorder(pa_simple* stream);
  void Run();

  pa_simple* stream_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<Block> blocks_;
  std::thread thread_;
};
