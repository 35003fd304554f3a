// Plays a voice's speech through waveOut (every Windows has it), on a
// thread of the player's own, in a few short buffers: Pause, Resume and a
// flush are waveOutPause, waveOutRestart and waveOutReset, heard at once.
//
// The device is opened off the caller's thread, with a bound: a device
// that is missing or refused fails the player at once, one that does not
// open in time (under Wine: an audio server that hangs) within a few
// seconds, and one that stops playing what it was given likewise. The
// voice then drops its speech, and its next text makes a new player. A
// device that hangs is left to its own threads; the player's destruction
// never waits for it for long.
#pragma once

#include <cstdint>
#include <memory>

#include "speech/japanese/audio/AudioPlayer.h"

class WaveOutPlayer final : public AudioPlayer {
 public:
  // Starts opening the default device at once, for mono 16-bit audio at
  // `sampleRate`. `id` is passed back with PlaybackFailed.
  WaveOutPlayer(PlaybackSource& source, std::uint64_t id, int sampleRate,
                bool startPaused);
  ~WaveOutPlayer() override;
  WaveOutPlayer(const WaveOutPlayer&) = delete;
  WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;

  void Kick() override;
  void SetPaused(bool paused) override;
  void Flush() override;
  bool Failed() const override;

  struct Shared;  // what the player's threads share with it

 private:
  std::shared_ptr<Shared> shared_;
};
