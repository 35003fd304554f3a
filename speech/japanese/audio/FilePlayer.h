// A player that hands a voice's speech to a file (or any writer) as fast as
// it is synthesised, on a thread of its own: the WAV output on Linux, the
// raw samples of the Windows engine's probe.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "speech/japanese/audio/AudioPlayer.h"

class FilePlayer final : public AudioPlayer {
 public:
  // Writes `count` samples; false when they could not be written.
  using Writer = std::function<bool(const std::int16_t*, std::size_t)>;

  // A failed write drops the speech with `writeFailure` as the reason.
  FilePlayer(PlaybackSource& source, std::uint64_t id, Writer write,
             std::string writeFailure, bool startPaused);
  ~FilePlayer() override;
  FilePlayer(const FilePlayer&) = delete;
  FilePlayer& operator=(const FilePlayer&) = delete;

  void Kick() override;
  void SetPaused(bool paused) override;
  void Flush() override {}  // nothing is held: samples go straight out
  bool Failed() const override { return failed_; }

 private:
  void Run();

  PlaybackSource& source_;
  const std::uint64_t id_;
  const Writer write_;
  const std::string writeFailure_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool kicked_ = true;
  bool paused_;
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};
