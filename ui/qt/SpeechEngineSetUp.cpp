#include "ui/qt/SpeechEngineSetUp.h"

#include <chrono>
#include <string>

#include "speech/SpeechEngine.h"
#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"

SpeechEngineSetUp::SpeechEngineSetUp(
    std::function<void(const std::string& message)> report) {
  JapaneseEngineOptions options;
  options.platform = LinuxEnginePlatform();
  // The window shows at once; a text read meanwhile waits for the engine.
  options.setUpInBackground = true;
  // The text is dropped, as for any failure to speak; the user learns why.
  options.onOutputError = report;
  options.onVoiceProblem = report;
  options.onDataProblem = report;
  std::string error;
  engine_ = CreateJapaneseSpeechEngine(options, error);
  // Without an engine the program stays silent, as it does without a voice.
  if (!engine_) report(error);
  InstallSpeechEngine(engine_.get());
}

SpeechEngineSetUp::~SpeechEngineSetUp() {
  if (!idle_) {
    // A worker may still use the engine: leave it to the end of the process.
    static_cast<void>(engine_.release());
    return;
  }
  InstallSpeechEngine(nullptr);
}

bool SpeechEngineSetUp::WaitUntilIdle() {
  idle_ = WaitForSpeechIdle(std::chrono::milliseconds(500));
  return idle_;
}
