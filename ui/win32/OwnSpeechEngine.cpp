#include "ui/win32/OwnSpeechEngine.h"

#include <memory>
#include <string>

#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/windows/audio/WaveOutPlayer.h"
#include "ui/win32/SpeechProblemNotice.h"

namespace {

// A damaged voice gives way to the next one and a missing loanword or
// emoji table leaves the reading step without it: the engine still speaks,
// so these are not the user's concern. What stops all speech is told: the
// set-up's failure below, and the output's.
void Ignore(const std::string&) {}

void NoticeOutputError(const std::string& reason) {
  NoticeSpeechProblem(kNoAudioMessage, reason);
}

}  // namespace

SpeechEngine* MakeOwnSpeechEngine() {
  JapaneseEngineOptions options;
  options.platform.makePlayer = [](PlaybackSource& source, std::uint64_t id,
                                   int sampleRate, bool startPaused) {
    return std::make_unique<WaveOutPlayer>(source, id, sampleRate, startPaused);
  };
  options.onVoiceProblem = Ignore;
  options.onDataProblem = Ignore;
  options.onOutputError = NoticeOutputError;
  std::string error;
  std::unique_ptr<SpeechEngine> engine =
      CreateJapaneseSpeechEngine(options, error);
  if (!engine) {
    NoticeSpeechProblem(kNoVoiceMessage, error);
    return nullptr;
  }
  if (!SetUpJapaneseSpeechEngine(*engine, error))
    NoticeSpeechProblem(kNoVoiceMessage, error);
  return engine.release();
}
