// Which engine speaks: the preferred one (the Speech Platform runtime on
// Windows) when it offers a Japanese voice, as voice control would choose
// one, otherwise the one the fallback makes (Talvoro's own engine). The
// choice is made on a thread of its own from creation on, so that the
// window opens at once; whatever is asked of the engine meanwhile waits for
// it. Made once, it holds for the whole run.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "speech/SpeechEngine.h"

class SpeechEngineChoice final : public SpeechEngine {
 public:
  // Runs on the choosing thread; null when no engine can be made. The
  // engines are not owned: both must outlive this object.
  using Fallback = std::function<SpeechEngine*()>;

  SpeechEngineChoice(SpeechEngine& preferred, Fallback fallback);
  ~SpeechEngineChoice() override;  // waits for the choice
  SpeechEngineChoice(const SpeechEngineChoice&) = delete;
  SpeechEngineChoice& operator=(const SpeechEngineChoice&) = delete;

  // Waits for the choice: the engine that speaks, or null.
  SpeechEngine* Chosen();

  EngineResult InitializeThread() override;
  void UninitializeThread() override;
  EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) override;
  std::unique_ptr<EngineTokenCategory> CreateTokenCategory() override;

 private:
  void Choose(SpeechEngine& preferred, const Fallback& fallback);

  std::mutex mutex_;
  std::condition_variable chosenChanged_;
  bool chosen_ = false;
  SpeechEngine* engine_ = nullptr;
  std::thread choosing_;  // started once every other member exists
};
