// A voice of the Japanese engine. Speak queues a text and returns; a
// synthesiser thread reads each text clause by clause (the reading step),
// synthesises it (an HTS voice or one of the platform's) just ahead of
// playback into a bounded ring of a few seconds, and the platform's player
// hands the ring's audio to its output on a thread of its own, at the
// voice's own sample rate: a voice chosen while nothing is queued reopens
// the output at its rate; one that differs from an output file's rate, or
// is chosen while speech waits, has its audio converted.
//
// Status as the Speech Platform reports it: lastStreamQueued counts the
// texts given to Speak; runningState is SPRS_IS_SPEAKING from the first
// sample handed to the output, SPRS_DONE once every queued text has been
// heard or dropped, and 0 (neither) while a text waits for its first audio.
//
// Pauses are counted, as on the Speech Platform: each Pause needs its own
// Resume before speech goes on; a Resume without a pause does nothing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "speech/SpeechEngine.h"
#include "speech/japanese/audio/AudioPlayer.h"
#include "speech/japanese/audio/SampleRing.h"
#include "speech/japanese/voices/VoiceSynthesizer.h"

struct EngineBackend;
class ClausePool;

class JapaneseVoice final : public EngineVoice, private PlaybackSource {
 public:
  explicit JapaneseVoice(std::shared_ptr<EngineBackend> backend);
  ~JapaneseVoice() override;
  JapaneseVoice(const JapaneseVoice&) = delete;
  JapaneseVoice& operator=(const JapaneseVoice&) = delete;

  void SetVolume(std::uint16_t volume) override;
  void SetRate(std::int32_t rate) override;
  void SetVoice(EngineToken& token) override;
  // Moves the pitch of the texts synthesised from now on by `halfTones`
  // (0: the voice's own; the HTS voices only).
  void SetPitch(double halfTones);
  EngineResult Speak(const char16_t* text) override;
  bool GetStatus(VoiceStatus& status) override;
  void Pause() override;
  void Resume() override;
  void Purge() override;
  void WaitForChange(std::chrono::milliseconds timeout) override;

 private:
  struct QueuedText {
    std::uint32_t stream;
    std::u16string text;
  };

  // PlaybackSource, called on the player's thread.
  Pulled Pull(std::int16_t* out, std::size_t max) override;
  void PlayedOut(std::uint64_t mark) override;
  void PlaybackFailed(std::uint64_t playerId,
                      const std::string& reason) override;

  // The output is opened at `rate`; the ring holds a few seconds of it.
  void SetOutputRateLocked(int rate);
  void SynthesizerThread();
  // One text on its way through the synthesiser: its clauses go to a pool
  // of threads while they are written into a file.
  struct TextRun {
    std::uint64_t generation;
    std::unique_ptr<ClausePool> pool;
    std::size_t size;        // of the text, in units
    std::size_t done;        // units of it synthesised or handed to the pool
    bool spoken = false;     // a clause of it had sound
    double pauseOwed = 0.0;  // seconds, before the next clause with sound
  };
  void SynthesizeText(const std::u16string& text, std::uint64_t generation);
  using Place = VoiceSynthesizer::Place;
  // Synthesises `clause`, after the silence owed to the one before; a
  // silence of `pauseAfter` seconds is then owed, should sound follow.
  bool SynthesizeClause(std::u16string_view clause, Place place,
                        double pauseAfter, TextRun& run);
  // Hands on what the pool still holds; false when the speech was dropped.
  bool FinishPool(TextRun& run);
  SampleSink Pusher(std::uint64_t generation);
  // Appends audio to the ring, waiting while it is full. False when the
  // speech of `generation` has been dropped meanwhile.
  bool PushSamples(const std::int16_t* samples, std::size_t count,
                   std::uint64_t generation);
  void EndStream(std::uint32_t stream, std::uint64_t generation);
  // Without the platform's converter: told once, through onOutputError.
  void ReportUnconvertedRate(int voiceRate, int outputRate);
  void KickPlayer();
  void EnsurePlayer();
  // Drops every queued text and the audio waiting; under mutex_.
  void DropSpeechLocked();
  void ChangedLocked();

  const std::shared_ptr<EngineBackend> backend_;
  const std::uint64_t serial_;
  const std::size_t fileThreads_;  // threads for the clauses of a file

  std::mutex mutex_;                 // guards everything below up to the player
  std::condition_variable changed_;  // status, for WaitForChange
  std::condition_variable work_;     // a text for the synthesiser
  std::condition_variable space_;    // room in the ring
  std::deque<QueuedText> texts_;
  SampleRing ring_;
  // Where each stream's audio ends, in samples pushed since the start.
  std::deque<std::pair<std::uint64_t, std::uint32_t>> streamEnds_;
  std::uint64_t pushedTotal_ = 0;
  std::uint64_t pulledTotal_ = 0;
  std::uint32_t lastQueued_ = 0;
  std::uint32_t lastPulled_ = 0;  // last stream whose audio is all pulled
  std::uint32_t runningState_ = SPRS_DONE;
  std::uint64_t version_ = 0;     // counts status changes
  std::uint64_t generation_ = 0;  // counts drops (purge, failure)
  std::uint64_t pullMark_ = 0;    // counts changes seen by the player
  std::size_t spaceWanted_ = 0;   // room the synthesiser waits for
  bool playerHungry_ = true;      // the player wants a kick on new audio
  bool closing_ = false;
  int pauseCount_ = 0;
  std::uint16_t volume_ = 100;
  std::int32_t rate_ = 0;
  double halfTones_ = 0;
  std::shared_ptr<VoiceSynthesizer> voice_;  // what SetVoice chose
  int outputRate_ = 0;
  std::uint64_t playerId_ = 0;  // the player whose failures count
  bool rateReported_ = false;

  std::mutex playerMutex_;  // taken before mutex_, never inside it
  std::unique_ptr<AudioPlayer> player_;

  std::thread synthesizer_;
};
