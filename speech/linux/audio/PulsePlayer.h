// Plays a voice's speech through the PulseAudio client API (PipeWire serves
// it too), on the threaded main loop's thread. Pause corks the stream and
// flush drops what the server holds, both within a few tens of
// milliseconds. A server that is missing, refuses the stream or goes away
// makes the player fail at once, one that hangs (takes no audio) within a
// few seconds: the voice then drops its speech, and its next text makes a
// new player.
#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "speech/japanese/audio/AudioPlayer.h"

struct PulseSettings {
  std::string server;           // empty: the default server
  std::string applicationName;  // shown by the server's mixer
  int sampleRate = 22050;
};

class PulsePlayer final : public AudioPlayer {
 public:
  // Starts connecting at once. `id` is passed back with PlaybackFailed.
  PulsePlayer(PlaybackSource& source, std::uint64_t id,
              const PulseSettings& settings, bool startPaused);
  ~PulsePlayer() override;
  PulsePlayer(const PulsePlayer&) = delete;
  PulsePlayer& operator=(const PulsePlayer&) = delete;

  void Kick() override;
  void SetPaused(bool paused) override;
  void Flush() override;
  bool Failed() const override { return failed_; }

 private:
  using Clock = std::chrono::steady_clock;

  static void OnContextState(pa_context* context, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnWriteRequest(pa_stream* stream, std::size_t bytes, void* self);
  static void OnDrained(pa_stream* stream, int success, void* self);
  static void OnTimer(pa_mainloop_api* api, pa_time_event* event,
                      const struct timeval* when, void* self);

  // All of these run with the main loop's lock held.
  void OpenStream();
  void WriteWaiting();
  void FinishPlayback(std::uint64_t mark);
  void CheckProgress();
  bool WaitingOnServer() const;
  void WatchProgress();
  void ArmTimer();
  void Fail(const std::string& reason);
  // Why the server connection ended, from libpulse.
  std::string ContextError() const;

  PlaybackSource& source_;
  const std::uint64_t id_;
  const int sampleRate_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* timer_ = nullptr;
  bool started_ = false;
  bool timerArmed_ = false;

  std::atomic<bool> failed_{false};
  bool connected_ = false;  // the context has been ready
  bool ready_ = false;      // the stream is ready
  bool paused_;
  bool backlogged_ = false;  // speech waits but the server takes none now
  bool wroteSinceDrain_ = false;
  int pendingDrains_ = 0;
  std::uint64_t drainMark_ = 0;
  Clock::time_point created_;
  Clock::time_point lastProgress_;
  std::vector<std::int16_t> scratch_;
};
