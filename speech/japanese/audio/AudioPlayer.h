// The two sides of playback: the voice offers its synthesised speech as a
// PlaybackSource, and a player (the audio server, or a WAV file) pulls it on
// a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PlaybackSource {
 public:
  struct Pulled {
    std::size_t count = 0;   // samples copied out
    bool allPulled = false;  // every text queued so far is fully pulled
    std::uint64_t mark = 0;  // names this moment, for PlayedOut
  };

  // Copies up to `max` samples of waiting speech. Called on the player's
  // thread; never blocks for long.
  virtual Pulled Pull(std::int16_t* out, std::size_t max) = 0;
  // Everything pulled up to `mark` has been heard (or written).
  virtual void PlayedOut(std::uint64_t mark) = 0;
  // The output of player `playerId` broke down (the audio server went
  // away), for `reason`: the speech is dropped.
  virtual void PlaybackFailed(std::uint64_t playerId,
                              const std::string& reason) = 0;

 protected:
  ~PlaybackSource() = default;
};

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Speech is waiting to be pulled.
  virtual void Kick() = 0;
  virtual void SetPaused(bool paused) = 0;
  // Drops what the player and its output still hold.
  virtual void Flush() = 0;
  // True once the output has broken down; such a player is replaced.
  virtual bool Failed() const = 0;
};
