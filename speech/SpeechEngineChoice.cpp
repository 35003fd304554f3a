/*
 * Forwards engine calls to whichever engine a background thread settles on. That thread probes the
 * preferred engine, then publishes its result under the mutex; every forwarding call first blocks
 * in Chosen until then.
 */
#include "speech/SpeechEngineChoice.h"

#include "speech/VoiceControl.h"

SpeechEngineChoice::SpeechEngineChoice(SpeechEngine& preferred,
                                       Fallback fallback)
    : choosing_([this, &preferred, fallback = std::move(fallback)] {
        Choose(preferred, fallback);
      }) {}

SpeechEngineChoice::~SpeechEngineChoice() { choosing_.join(); }

void SpeechEngineChoice::Choose(SpeechEngine& preferred,
                                const Fallback& fallback) {
  SpeechEngine* engine = nullptr;
  const EngineResult setUp = preferred.InitializeThread();
  // The probe runs between set-up and tear-down on this thread; a failed set-up goes straight to
  // the fallback.
  if (setUp >= 0) {
    if (OffersJapaneseVoice(preferred)) engine = &preferred;
    preferred.UninitializeThread();
  }
  if (engine == nullptr && fallback) engine = fallback();
  std::lock_guard<std::mutex> lock(mutex_);
  engine_ = engine;
  // Separate from engine_, because null is also a finished choice.
  chosen_ = true;
  chosenChanged_.notify_all();
}

SpeechEngine* SpeechEngineChoice::Chosen() {
  std::unique_lock<std::mutex> lock(mutex_);
  chosenChanged_.wait(lock, [this] { return chosen_; });
  return engine_;
}

EngineResult SpeechEngineChoice::InitializeThread() {
  SpeechEngine* engine = Chosen();
  // Success without an engine lets SpeechWorker go on and drain its queue; a negative result would
  // leave the texts queued.
  return engine != nullptr ? engine->InitializeThread() : ENGINE_OK;
}

void SpeechEngineChoice::UninitializeThread() {
  if (SpeechEngine* engine = Chosen()) engine->UninitializeThread();
}

EngineResult SpeechEngineChoice::CreateVoice(
    std::unique_ptr<EngineVoice>& voice) {
  SpeechEngine* engine = Chosen();
  if (engine == nullptr) return ENGINE_E_NOT_REGISTERED;
  return engine->CreateVoice(voice);
}

std::unique_ptr<EngineTokenCategory> SpeechEngineChoice::CreateTokenCategory() {
  SpeechEngine* engine = Chosen();
  return engine != nullptr ? engine->CreateTokenCategory() : nullptr;
}
