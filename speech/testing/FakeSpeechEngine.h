// A scriptable speech engine for tests: the test decides when a voice
// starts, speaks and finishes, which call fails or refuses, and where a
// thread is held; the engine records every call made on it and every misuse
// (a voice created on a thread that was not set up, a foreign token, two
// voices alive at once, a call on a released object).
//
// Each object that it hands out refers to the engine, which must outlive
// them (wait with WaitForSpeechIdle before destroying it). Every method is
// thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "speech/SpeechEngine.h"

// How far the text given to a voice has come, and what GetStatus reports:
//   Pending   {0, 0}                  accepted, nothing queued yet
//   Queued    {0, 1}                  a stream is queued, not yet audible
//   Speaking  {SPRS_IS_SPEAKING, 1}
//   Done      {SPRS_DONE, 1}          finished or purged
// A voice that has not been given a text reports {0, 0}.
enum class FakePhase { Pending, Queued, Speaking, Done };

// Places where HoldAt can stop the calling thread. None of them is reached
// with SpeechLock held.
enum class FakePoint {
  InitializeThread,
  UninitializeThread,
  CreateVoice,
  Speak,
  ReleaseVoice,
};

class FakeVoice;

class FakeSpeechEngine final : public SpeechEngine {
 public:
  using Duration = std::chrono::microseconds;

  FakeSpeechEngine() = default;
  FakeSpeechEngine(const FakeSpeechEngine&) = delete;
  FakeSpeechEngine& operator=(const FakeSpeechEngine&) = delete;

  // --- Scripting; each setting holds for the calls that follow.
  void SetInitializeResult(EngineResult result);
  void SetCreateVoiceResult(EngineResult result);  // negative: no voice
  void SetCategoryAvailable(bool available);
  void SetEnumeratorAvailable(bool available);
  void SetTokenAvailable(bool available);    // false: no Japanese voice
  void SetSpeakResult(EngineResult result);  // negative: text refused
  // The next `count` status calls fail (-1: every one from now on); each
  // leaves `leftInRecord` in the record, which the caller must not read.
  void FailStatusCalls(int count, VoiceStatus leftInRecord = {SPRS_DONE, 0});

  // Manual progress (the default): an accepted text enters `phase` (default
  // Speaking) and stays there until the test moves it with SetPhase.
  void SetPhaseAfterSpeak(FakePhase phase);
  // Moves the text of the newest live voice to `phase`, waking its waiter;
  // false when no voice is alive.
  bool SetPhase(FakePhase phase);
  // Automatic progress: every accepted text is Speaking at once and Done
  // after `duration(text)` of time spent not paused.
  void SpeakAutomatically(
      std::function<Duration(const std::u16string&)> duration);
  // While held, Purge is recorded but the text goes on until the test
  // moves it with SetPhase, as a runtime that takes a while to purge.
  void HoldPurges(bool hold);
  // WaitForChange returns at once, as if the caller polled without a pause.
  void SetWaitReturnsAtOnce(bool atOnce);
  // Whether GetStatus and WaitForChange go into the call record (they are
  // always counted).
  void SetRecordPolls(bool record);

  // --- Holds: the next thread that reaches `point` blocks there until
  // Release(point). One thread per HoldAt.
  void HoldAt(FakePoint point);
  bool WaitUntilHeld(FakePoint point, std::chrono::milliseconds timeout =
                                          std::chrono::seconds(5));
  void Release(FakePoint point);

  // Called as each object is released (before its memory goes), outside
  // the engine's lock, with its kind ("voice", "category", "enumerator",
  // "token") and its interface pointer.
  void SetReleaseHook(
      std::function<void(std::string_view kind, const void* object)> hook);

  // --- Observation.
  std::vector<std::string> Calls() const;  // "SetRate 5", "Release token", ...
  int CountOf(std::string_view call) const;
  // Waits until `call` has been made `count` times.
  bool WaitForCount(
      std::string_view call, int count,
      std::chrono::milliseconds timeout = std::chrono::seconds(5));
  std::vector<std::u16string> SpokenTexts() const;  // as given to Speak
  std::vector<std::string> Misuses() const;
  int LiveObjects() const;
  int MaxLiveVoices() const;
  std::int64_t StatusCalls() const;
  std::int64_t WaitCalls() const;
  bool Paused() const;  // the newest live voice is paused

  // --- SpeechEngine.
  EngineResult InitializeThread() override;
  void UninitializeThread() override;
  EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) override;
  std::unique_ptr<EngineTokenCategory> CreateTokenCategory() override;

 private:
  friend class FakeVoice;
  friend class FakeCategory;
  friend class FakeTokenEnum;
  friend class FakeToken;

  using Lock = std::unique_lock<std::mutex>;

  void RecordLocked(std::string call);
  void MisuseLocked(std::string what);
  void PassPoint(FakePoint point);
  bool ThreadIsSetUpLocked() const;
  void Released(std::string_view kind, const void* object);
  void ChangedLocked();

  mutable std::mutex mutex_;
  std::condition_variable changed_;

  EngineResult initializeResult_ = ENGINE_OK;
  EngineResult createVoiceResult_ = ENGINE_OK;
  bool categoryAvailable_ = true;
  bool enumeratorAvailable_ = true;
  bool tokenAvailable_ = true;
  EngineResult speakResult_ = ENGINE_OK;
  int failingStatusCalls_ = 0;
  VoiceStatus failedStatusRecord_{};
  FakePhase phaseAfterSpeak_ = FakePhase::Speaking;
  std::function<Duration(const std::u16string&)> autoDuration_;
  bool holdPurges_ = false;
  bool waitReturnsAtOnce_ = false;
  bool recordPolls_ = true;

  std::set<FakePoint> armed_;
  std::set<FakePoint> held_;
  std::function<void(std::string_view, const void*)> releaseHook_;

  std::map<std::thread::id, int> setUpThreads_;
  std::vector<FakeVoice*> liveVoices_;
  int liveObjects_ = 0;
  int maxLiveVoices_ = 0;
  std::uint64_t generation_ = 0;
  std::int64_t statusCalls_ = 0;
  std::int64_t waitCalls_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::u16string> spoken_;
  std::vector<std::string> misuses_;
};
