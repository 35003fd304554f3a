/*
 * A speech engine for tests that makes no sound: it writes calls down as text and answers as the
 * test has scripted. A client goes from category to enumerator to token, and gives the token to a
 * voice; these objects refer back to the engine, which must outlive them. One engine mutex guards
 * the script, the records and the voices' playing state, and methods ending in Locked expect it to
 * be held. Wrong use is added to a list for the test to read, and the call carries on. Waiting
 * threads share one condition variable, notified on records, state changes and holds.
 */
#include "speech/testing/FakeSpeechEngine.h"

#include <algorithm>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The value of magic_ from construction until the destructor sets it to 0; calls that find
// anything else note a misuse.
constexpr std::uint32_t kAlive = 0xA11FE;

// Makes recorded calls readable: null gives an empty string, and each UTF-16 unit outside ASCII
// becomes one '?', so a surrogate pair gives two.
std::string Narrow(const char16_t* text) {
  std::string narrow;
  for (; text != nullptr && *text != u'\0'; ++text) {
    narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  }
  return narrow;
}

}  // namespace

class FakeToken final : public EngineToken {
 public:
  explicit FakeToken(FakeSpeechEngine& engine) : engine_(engine) {}
  ~FakeToken() override {
    magic_ = 0;
    // The cast gives the release hook the address a client knows from its EngineToken pointer, so
    // that the two can be compared.
    engine_.Released("token", static_cast<EngineToken*>(this));
  }
  // Engines are compared by address, so a token made by another fake engine is told apart.
  bool BelongsTo(const FakeSpeechEngine& engine) const {
    return magic_ == kAlive && &engine_ == &engine;
  }

 private:
  FakeSpeechEngine& engine_;
  std::uint32_t magic_ = kAlive;
};

class FakeTokenEnum final : public EngineTokenEnum {
 public:
  explicit FakeTokenEnum(FakeSpeechEngine& engine) : engine_(engine) {}
  ~FakeTokenEnum() override {
    magic_ = 0;
    engine_.Released("enumerator", static_cast<EngineTokenEnum*>(this));
  }

  std::unique_ptr<EngineToken> Item(std::uint32_t index) override {
    std::lock_guard lock(engine_.mutex_);
    if (magic_ != kAlive) engine_.MisuseLocked("Item on a released list");
    engine_.RecordLocked("Item " + std::to_string(index));
    // The list has at most one token, at index 0; null ends the enumeration.
    if (!engine_.tokenAvailable_ || index != 0) return nullptr;
    // Counted here and taken off again by Released() in the object's destructor, which keeps
    // LiveObjects() in balance.
    ++engine_.liveObjects_;
    return std::make_unique<FakeToken>(engine_);
  }

 private:
  FakeSpeechEngine& engine_;
  std::uint32_t magic_ = kAlive;
};

class FakeCategory final : public EngineTokenCategory {
 public:
  explicit FakeCategory(FakeSpeechEngine& engine) : engine_(engine) {}
  ~FakeCategory() override {
    magic_ = 0;
    engine_.Released("category", static_cast<EngineTokenCategory*>(this));
  }

  // Only recorded, for example as "SetId X create"; the id has no effect on what EnumTokens
  // returns.
  void SetId(const char16_t* categoryId, bool createIfMissing) override {
    std::lock_guard lock(engine_.mutex_);
    if (magic_ != kAlive) engine_.MisuseLocked("SetId on a released category");
    engine_.RecordLocked("SetId " + Narrow(categoryId) +
                         (createIfMissing ? " create" : " no-create"));
  }

  std::unique_ptr<EngineTokenEnum> EnumTokens(
      const char16_t* required, const char16_t* optional) override {
    std::lock_guard lock(engine_.mutex_);
    if (magic_ != kAlive) {
      engine_.MisuseLocked("EnumTokens on a released category");
    }
    engine_.RecordLocked("EnumTokens " + Narrow(required) + " | " +
                         Narrow(optional));
    if (!engine_.enumeratorAvailable_) return nullptr;
    ++engine_.liveObjects_;
    return std::make_unique<FakeTokenEnum>(engine_);
  }

 private:
  FakeSpeechEngine& engine_;
  std::uint32_t magic_ = kAlive;
};

// A voice whose text is either automatic, ending by the clock, or scripted, staying in its phase
// until the test or a purge moves it. Its state is read and changed under the engine's mutex.
class FakeVoice final : public EngineVoice {
 public:
  explicit FakeVoice(FakeSpeechEngine& engine) : engine_(engine) {}
  ~FakeVoice() override {
    // Passed before the voice leaves liveVoices_, so while a test holds the release here the voice
    // still counts as alive. PassPoint() takes the mutex itself and so has to come before the
    // lock.
    engine_.PassPoint(FakePoint::ReleaseVoice);
    {
      std::lock_guard lock(engine_.mutex_);
      auto& live = engine_.liveVoices_;
      // Taken out before the object is gone, so that SetPhase() and Paused() no longer reach it.
      live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    magic_ = 0;
    engine_.Released("voice", static_cast<EngineVoice*>(this));
  }

  void SetVolume(std::uint16_t volume) override {
    Record("SetVolume " + std::to_string(volume));
  }
  void SetRate(std::int32_t rate) override {
    Record("SetRate " + std::to_string(rate));
  }
  void SetVoice(EngineToken& token) override {
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("SetVoice");
    engine_.RecordLocked("SetVoice");
    const auto* fake = dynamic_cast<const FakeToken*>(&token);
    if (fake == nullptr || !fake->BelongsTo(engine_)) {
      engine_.MisuseLocked("SetVoice with a token that is not this engine's");
    }
  }

  EngineResult Speak(const char16_t* text) override {
    engine_.PassPoint(FakePoint::Speak);
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("Speak");
    engine_.RecordLocked("Speak");
    const std::u16string given = text != nullptr ? text : u"";
    // The text is kept even when the scripted result is a failure; a failure leaves the phase of
    // the earlier text as it was.
    engine_.spoken_.push_back(given);
    if (engine_.speakResult_ < 0) return engine_.speakResult_;
    hasText_ = true;
    // Settled for this text now: a later SpeakAutomatically() applies from the next Speak().
    automatic_ = static_cast<bool>(engine_.autoDuration_);
    if (automatic_) {
      phase_ = FakePhase::Speaking;
      // The test's function runs under the engine's lock, so it should not call back into the
      // engine.
      remaining_ = engine_.autoDuration_(given);
      runningSince_ = Clock::now();
    } else {
      phase_ = engine_.phaseAfterSpeak_;
    }
    engine_.ChangedLocked();
    return ENGINE_OK;
  }

  bool GetStatus(VoiceStatus& status) override {
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("GetStatus");
    ++engine_.statusCalls_;
    // Noted before AdvanceLocked(), which may raise the number: any change from here on makes the
    // next WaitForChange() return at once.
    seenGeneration_ = engine_.generation_;
    if (engine_.failingStatusCalls_ != 0) {
      // A positive count runs down, so 2 fails the next two calls; a negative one fails every call
      // until it is set again.
      if (engine_.failingStatusCalls_ > 0) --engine_.failingStatusCalls_;
      if (engine_.recordPolls_) engine_.RecordLocked("GetStatusFailed");
      status = engine_.failedStatusRecord_;
      return false;
    }
    AdvanceLocked();
    if (engine_.recordPolls_) engine_.RecordLocked("GetStatus");
    status = ReportLocked();
    return true;
  }

  void Pause() override {
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("Pause");
    engine_.RecordLocked("Pause");
    // A text whose time is already up becomes Done first, and is not paused with no time left.
    AdvanceLocked();
    // Takes off the time already played: a 500 ms text paused after 200 ms keeps 300 ms. A second
    // Pause() takes off nothing more.
    if (!paused_ && automatic_ && phase_ == FakePhase::Speaking) {
      remaining_ -= std::chrono::duration_cast<FakeSpeechEngine::Duration>(
          Clock::now() - runningSince_);
    }
    paused_ = true;
    engine_.ChangedLocked();
  }

  void Resume() override {
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("Resume");
    engine_.RecordLocked("Resume");
    // Only a paused voice restarts its clock; doing so on a running one would lengthen its text by
    // the time already played.
    if (paused_) runningSince_ = Clock::now();
    paused_ = false;
    engine_.ChangedLocked();
  }

  void Purge() override {
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("Purge");
    engine_.RecordLocked("Purge");
    // A held purge is recorded but changes nothing, and ending the hold later does not carry it
    // out.
    if (engine_.holdPurges_) return;
    // Makes a purge report done even when nothing was ever spoken.
    hasText_ = true;
    phase_ = FakePhase::Done;
    engine_.ChangedLocked();
  }

  void WaitForChange(std::chrono::milliseconds timeout) override {
    FakeSpeechEngine::Lock lock(engine_.mutex_);
    CheckAliveLocked("WaitForChange");
    ++engine_.waitCalls_;
    if (engine_.recordPolls_) engine_.RecordLocked("WaitForChange");
    if (engine_.waitReturnsAtOnce_) return;
    auto deadline = Clock::now() + timeout;
    // No thread marks the end of an automatic text, so the wait is cut short at that moment and
    // the next GetStatus() finds it done.
    if (automatic_ && phase_ == FakePhase::Speaking && !paused_) {
      deadline = std::min(deadline, runningSince_ + remaining_);
    }
    engine_.changed_.wait_until(lock, deadline, [this] {
      // Records notify the same condition variable without raising the number, so they do not end
      // this wait.
      return engine_.generation_ != seenGeneration_;
    });
  }

  // Called by the engine under its lock.
  void SetPhaseLocked(FakePhase phase) {
    hasText_ = true;
    // The test takes over: a running automatic text no longer ends by the clock.
    automatic_ = false;
    phase_ = phase;
  }
  bool PausedLocked() const { return paused_; }

 private:
  void Record(std::string call) {
    std::lock_guard lock(engine_.mutex_);
    CheckAliveLocked("a call");
    engine_.RecordLocked(std::move(call));
  }

  void CheckAliveLocked(const char* call) {
    if (magic_ != kAlive) {
      engine_.MisuseLocked(std::string(call) + " on a released voice");
    }
  }

  // An automatic text finishes once its time has passed unpaused.
  void AdvanceLocked() {
    if (!automatic_ || phase_ != FakePhase::Speaking || paused_) return;
    if (Clock::now() - runningSince_ >= remaining_) {
      phase_ = FakePhase::Done;
      ++engine_.generation_;
    }
  }

  // A pending text reports the same as no text at all, while a queued one differs only in the
  // second value.
  VoiceStatus ReportLocked() const {
    if (!hasText_) return {0, 0};
    switch (phase_) {
      case FakePhase::Pending:
        return {0, 0};
      case FakePhase::Queued:
        return {0, 1};
      case FakePhase::Speaking:
        return {SPRS_IS_SPEAKING, 1};
      case FakePhase::Done:
        return {SPRS_DONE, 1};
    }
    return {0, 0};
  }

  FakeSpeechEngine& engine_;
  std::uint32_t magic_ = kAlive;
  bool hasText_ = false;
  bool automatic_ = false;
  bool paused_ = false;
  FakePhase phase_ = FakePhase::Pending;
  // Time left as counted from runningSince_, not from now; brought up to date only by Pause().
  FakeSpeechEngine::Duration remaining_{0};
  Clock::time_point runningSince_;
  std::uint64_t seenGeneration_ = 0;
};

// --- Scripting.

void FakeSpeechEngine::SetInitializeResult(EngineResult result) {
  std::lock_guard lock(mutex_);
  initializeResult_ = result;
}

void FakeSpeechEngine::SetCreateVoiceResult(EngineResult result) {
  std::lock_guard lock(mutex_);
  createVoiceResult_ = result;
}

void FakeSpeechEngine::SetCategoryAvailable(bool available) {
  std::lock_guard lock(mutex_);
  categoryAvailable_ = available;
}

void FakeSpeechEngine::SetEnumeratorAvailable(bool available) {
  std::lock_guard lock(mutex_);
  enumeratorAvailable_ = available;
}

void FakeSpeechEngine::SetTokenAvailable(bool available) {
  std::lock_guard lock(mutex_);
  tokenAvailable_ = available;
}

void FakeSpeechEngine::SetSpeakResult(EngineResult result) {
  std::lock_guard lock(mutex_);
  speakResult_ = result;
}

void FakeSpeechEngine::FailStatusCalls(int count, VoiceStatus leftInRecord) {
  std::lock_guard lock(mutex_);
  failingStatusCalls_ = count;
  failedStatusRecord_ = leftInRecord;
  // Wakes a waiting voice, so that its next status call meets the new setting soon.
  ChangedLocked();
}

// Applies to later Speak() calls that are not automatic.
void FakeSpeechEngine::SetPhaseAfterSpeak(FakePhase phase) {
  std::lock_guard lock(mutex_);
  phaseAfterSpeak_ = phase;
}

// Acts on the voice created last among those alive; false when there is none.
bool FakeSpeechEngine::SetPhase(FakePhase phase) {
  std::lock_guard lock(mutex_);
  if (liveVoices_.empty()) return false;
  liveVoices_.back()->SetPhaseLocked(phase);
  ChangedLocked();
  return true;
}

void FakeSpeechEngine::SpeakAutomatically(
    std::function<Duration(const std::u16string&)> duration) {
  std::lock_guard lock(mutex_);
  autoDuration_ = std::move(duration);
}

void FakeSpeechEngine::HoldPurges(bool hold) {
  std::lock_guard lock(mutex_);
  holdPurges_ = hold;
}

void FakeSpeechEngine::SetWaitReturnsAtOnce(bool atOnce) {
  std::lock_guard lock(mutex_);
  waitReturnsAtOnce_ = atOnce;
}

void FakeSpeechEngine::SetRecordPolls(bool record) {
  std::lock_guard lock(mutex_);
  recordPolls_ = record;
}

// --- Holds.

void FakeSpeechEngine::HoldAt(FakePoint point) {
  std::lock_guard lock(mutex_);
  armed_.insert(point);
}

// Follows HoldAt(): returns true once a thread has stopped at the point, false if none has by the
// timeout. Release() then lets it go on.
bool FakeSpeechEngine::WaitUntilHeld(FakePoint point,
                                     std::chrono::milliseconds timeout) {
  Lock lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [&] { return held_.count(point) != 0; });
}

void FakeSpeechEngine::Release(FakePoint point) {
  std::lock_guard lock(mutex_);
  // Also disarms a point that no thread has reached yet.
  armed_.erase(point);
  held_.erase(point);
  changed_.notify_all();
}

void FakeSpeechEngine::PassPoint(FakePoint point) {
  Lock lock(mutex_);
  // Reaching the point disarms it, so one HoldAt() stops one thread and the next passes freely.
  if (armed_.erase(point) == 0) return;
  held_.insert(point);
  changed_.notify_all();
  // The wait gives up the mutex, so other threads can use the engine meanwhile.
  changed_.wait(lock, [&] { return held_.count(point) == 0; });
}

void FakeSpeechEngine::SetReleaseHook(
    std::function<void(std::string_view, const void*)> hook) {
  std::lock_guard lock(mutex_);
  releaseHook_ = std::move(hook);
}

// --- Observation.

std::vector<std::string> FakeSpeechEngine::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

namespace {

// Matches a whole record or its leading words: "SetRate" counts "SetRate 5", but "GetStatus" does
// not count "GetStatusFailed".
int CountIn(const std::vector<std::string>& calls, std::string_view call) {
  int count = 0;
  for (const std::string& made : calls) {
    const std::string_view view = made;
    if (view == call ||
        (view.size() > call.size() && view.substr(0, call.size()) == call &&
         view[call.size()] == ' ')) {
      ++count;
    }
  }
  return count;
}

}  // namespace

int FakeSpeechEngine::CountOf(std::string_view call) const {
  std::lock_guard lock(mutex_);
  return CountIn(calls_, call);
}

// Counts from the start of the record, so calls made before this one count too.
bool FakeSpeechEngine::WaitForCount(std::string_view call, int count,
                                    std::chrono::milliseconds timeout) {
  Lock lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [&] { return CountIn(calls_, call) >= count; });
}

std::vector<std::u16string> FakeSpeechEngine::SpokenTexts() const {
  std::lock_guard lock(mutex_);
  return spoken_;
}

std::vector<std::string> FakeSpeechEngine::Misuses() const {
  std::lock_guard lock(mutex_);
  return misuses_;
}

int FakeSpeechEngine::LiveObjects() const {
  std::lock_guard lock(mutex_);
  return liveObjects_;
}

int FakeSpeechEngine::MaxLiveVoices() const {
  std::lock_guard lock(mutex_);
  return maxLiveVoices_;
}

std::int64_t FakeSpeechEngine::StatusCalls() const {
  std::lock_guard lock(mutex_);
  return statusCalls_;
}

std::int64_t FakeSpeechEngine::WaitCalls() const {
  std::lock_guard lock(mutex_);
  return waitCalls_;
}

bool FakeSpeechEngine::Paused() const {
  std::lock_guard lock(mutex_);
  return !liveVoices_.empty() && liveVoices_.back()->PausedLocked();
}

// --- SpeechEngine.

EngineResult FakeSpeechEngine::InitializeThread() {
  PassPoint(FakePoint::InitializeThread);
  std::lock_guard lock(mutex_);
  RecordLocked("InitializeThread");
  // Set-ups are counted per thread, and each successful one needs its own UninitializeThread().
  if (initializeResult_ >= 0) ++setUpThreads_[std::this_thread::get_id()];
  return initializeResult_;
}

void FakeSpeechEngine::UninitializeThread() {
  PassPoint(FakePoint::UninitializeThread);
  std::lock_guard lock(mutex_);
  RecordLocked("UninitializeThread");
  const auto found = setUpThreads_.find(std::this_thread::get_id());
  if (found == setUpThreads_.end()) {
    MisuseLocked("UninitializeThread on a thread that is not set up");
  } else if (--found->second == 0) {
    // An entry at zero has to go, because ThreadIsSetUpLocked() only asks whether one exists.
    setUpThreads_.erase(found);
  }
}

EngineResult FakeSpeechEngine::CreateVoice(
    std::unique_ptr<EngineVoice>& voice) {
  PassPoint(FakePoint::CreateVoice);
  std::lock_guard lock(mutex_);
  RecordLocked("CreateVoice");
  if (!ThreadIsSetUpLocked()) {
    MisuseLocked("CreateVoice on a thread that is not set up");
  }
  if (createVoiceResult_ < 0) return createVoiceResult_;
  auto created = std::make_unique<FakeVoice>(*this);
  // A plain pointer: the caller owns the voice, whose destructor takes it off this list.
  liveVoices_.push_back(created.get());
  ++liveObjects_;
  maxLiveVoices_ =
      std::max(maxLiveVoices_, static_cast<int>(liveVoices_.size()));
  // Noted as misuse, yet the second voice is still handed out.
  if (liveVoices_.size() > 1) MisuseLocked("two voices alive at once");
  voice = std::move(created);
  return ENGINE_OK;
}

std::unique_ptr<EngineTokenCategory> FakeSpeechEngine::CreateTokenCategory() {
  std::lock_guard lock(mutex_);
  RecordLocked("CreateTokenCategory");
  if (!ThreadIsSetUpLocked()) {
    MisuseLocked("CreateTokenCategory on a thread that is not set up");
  }
  if (!categoryAvailable_) return nullptr;
  ++liveObjects_;
  return std::make_unique<FakeCategory>(*this);
}

// --- Internals.

void FakeSpeechEngine::RecordLocked(std::string call) {
  calls_.push_back(std::move(call));
  changed_.notify_all();
}

void FakeSpeechEngine::MisuseLocked(std::string what) {
  misuses_.push_back(std::move(what));
}

bool FakeSpeechEngine::ThreadIsSetUpLocked() const {
  return setUpThreads_.count(std::this_thread::get_id()) != 0;
}

void FakeSpeechEngine::Released(std::string_view kind, const void* object) {
  // Copied under the lock and called after it is given up, so the hook may itself call the engine.
  std::function<void(std::string_view, const void*)> hook;
  {
    std::lock_guard lock(mutex_);
    RecordLocked("Release " + std::string(kind));
    --liveObjects_;
    hook = releaseHook_;
  }
  if (hook) hook(kind, object);
}

void FakeSpeechEngine::ChangedLocked() {
  ++generation_;
  changed_.notify_all();
}
