#include "speech/VoiceControl.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "common/WideText.h"
#include "speech/TextCleaning.h"

namespace {

constexpr char16_t kVoiceCategoryId[] =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices";
constexpr char16_t kRequiredAttributes[] = u"Language=411";
constexpr char16_t kOptionalAttributes[] = u"Gender=Female;";
constexpr std::uint16_t kVolume = 100;

// Longest sleep between two looks at the voice while it speaks. The engine
// wakes the wait when the voice finishes (and the Linux engine on every
// change), and the first look, right after Speak, already sees the queued
// stream that makes `speaking` 1; so this only spaces the looks at a voice
// whose status calls fail, and keeps a long or paused text at two wakes a
// second.
constexpr std::chrono::milliseconds kStatusPollInterval{500};

// A voice whose every status call has failed for this long is given up: it
// is purged and the text ends, so that a broken runtime cannot hold the
// worker (and every text queued after it) for ever.
constexpr std::chrono::seconds kLostVoiceAfter{2};

std::atomic<SpeechEngine*> g_engine{nullptr};

// The objects obtained for one text. Whatever way SpeakText leaves, the
// destructor clears the shared pointers and `speaking` in one hold of the
// lock, then releases the objects, in the order token, enumerator,
// category, voice, after leaving it.
class SpokenObjects {
 public:
  SpokenObjects(SpeechState& state, std::unique_ptr<EngineVoice> voice)
      : state_(state), voice_(std::move(voice)) {
    std::lock_guard lock(SpeechLock);
    state_.voice = voice_.get();
  }
  SpokenObjects(const SpokenObjects&) = delete;
  SpokenObjects& operator=(const SpokenObjects&) = delete;

  ~SpokenObjects() {
    {
      std::lock_guard lock(SpeechLock);
      state_.speaking = 0;
      state_.token = nullptr;
      state_.tokenEnum = nullptr;
      state_.category = nullptr;
      state_.voice = nullptr;
    }
    token_.reset();
    tokenEnum_.reset();
    category_.reset();
    voice_.reset();
  }

  EngineVoice& Voice() { return *voice_; }

  EngineTokenCategory* KeepCategory(std::unique_ptr<EngineTokenCategory> c) {
    return Keep(category_, state_.category, std::move(c));
  }
  EngineTokenEnum* KeepTokenEnum(std::unique_ptr<EngineTokenEnum> e) {
    return Keep(tokenEnum_, state_.tokenEnum, std::move(e));
  }
  EngineToken* KeepToken(std::unique_ptr<EngineToken> t) {
    return Keep(token_, state_.token, std::move(t));
  }

 private:
  template <typename T>
  static T* Keep(std::unique_ptr<T>& owner, T*& shared,
                 std::unique_ptr<T> object) {
    owner = std::move(object);
    std::lock_guard lock(SpeechLock);
    shared = owner.get();
    return shared;
  }

  SpeechState& state_;
  std::unique_ptr<EngineVoice> voice_;
  std::unique_ptr<EngineTokenCategory> category_;
  std::unique_ptr<EngineTokenEnum> tokenEnum_;
  std::unique_ptr<EngineToken> token_;
};

bool ReportsSpeech(const VoiceStatus& status) {
  return status.runningState == SPRS_IS_SPEAKING ||
         status.lastStreamQueued != 0;
}

// Waits until the voice reports SPRS_DONE, which it does when it has
// finished and also after a purge; a pause keeps it waiting. Between looks
// it sleeps in the engine, so a long or paused text costs next to no CPU. A
// failed status call fills no record: it is not read, and the wait goes on.
void WaitUntilDone(EngineVoice& voice, SpeechState& state) {
  std::optional<std::chrono::steady_clock::time_point> failingSince;
  for (;;) {
    VoiceStatus status;
    if (voice.GetStatus(status)) {
      failingSince.reset();
      if (status.runningState == SPRS_DONE) return;
      if (ReportsSpeech(status)) state.speaking = 1;
    } else {
      const auto now = std::chrono::steady_clock::now();
      if (!failingSince) failingSince = now;
      if (now - *failingSince >= kLostVoiceAfter) {
        voice.Purge();
        return;
      }
    }
    voice.WaitForChange(kStatusPollInterval);
  }
}

}  // namespace

void InstallSpeechEngine(SpeechEngine* engine) { g_engine = engine; }

SpeechEngine* InstalledSpeechEngine() { return g_engine; }

EngineResult SpeakText(const char16_t* text, SpeechState& state) {
  std::u16string copy;
  if (text != nullptr) copy.assign(text, BoundedLength(text));
  CleanSpeechText(copy);

  SpeechEngine* engine = g_engine;
  if (engine == nullptr) return ENGINE_E_NOT_REGISTERED;
  std::unique_ptr<EngineVoice> createdVoice;
  const EngineResult created = engine->CreateVoice(createdVoice);
  if (created < 0) return created;
  if (!createdVoice) return ENGINE_E_FAIL;  // success without an object

  SpokenObjects objects(state, std::move(createdVoice));
  EngineTokenCategory* category =
      objects.KeepCategory(engine->CreateTokenCategory());
  if (category == nullptr) return ENGINE_OK;
  category->SetId(kVoiceCategoryId, false);
  EngineTokenEnum* tokenEnum = objects.KeepTokenEnum(
      category->EnumTokens(kRequiredAttributes, kOptionalAttributes));
  if (tokenEnum == nullptr) return ENGINE_OK;
  EngineToken* token = objects.KeepToken(tokenEnum->Item(0));
  if (token == nullptr) return ENGINE_OK;

  EngineVoice& voice = objects.Voice();
  voice.SetVolume(kVolume);
  voice.SetRate(state.rate);
  voice.SetVoice(*token);
  const EngineResult spoken = voice.Speak(copy.c_str());
  if (spoken < 0) return spoken;
  WaitUntilDone(voice, state);
  return ENGINE_OK;
}

bool OffersJapaneseVoice(SpeechEngine& engine) {
  std::unique_ptr<EngineTokenCategory> category = engine.CreateTokenCategory();
  if (!category) return false;
  category->SetId(kVoiceCategoryId, false);
  std::unique_ptr<EngineTokenEnum> tokenEnum =
      category->EnumTokens(kRequiredAttributes, kOptionalAttributes);
  return tokenEnum && tokenEnum->Item(0) != nullptr;
}

bool IsSpeechBusy(SpeechState& state) {
  std::lock_guard lock(SpeechLock);
  if (state.voice == nullptr) return false;
  VoiceStatus status;
  if (!state.voice->GetStatus(status)) return false;
  if (status.runningState == SPRS_DONE) {
    state.speaking = 0;
    return false;
  }
  if (ReportsSpeech(status)) {
    state.speaking = 1;
    return true;
  }
  return false;
}

void PauseSpeech() {
  std::lock_guard lock(SpeechLock);
  if (g_speechState.speaking == 1 && g_speechState.voice != nullptr) {
    g_speechState.voice->Pause();
  }
}

void ResumeSpeech() {
  std::lock_guard lock(SpeechLock);
  if (g_speechState.voice != nullptr) g_speechState.voice->Resume();
}

bool PurgeSpeakingVoiceLocked() {
  if (g_speechState.speaking == 0) return false;
  if (g_speechState.voice != nullptr) g_speechState.voice->Purge();
  return true;
}
