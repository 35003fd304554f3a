// talvoro-say's speaking: the text goes through the speech core (the
// queue, its worker and voice control), as the desktop program sends it,
// with the Japanese engine and Linux's output behind it.
#pragma once

#include <string>

#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"

// Exit codes beyond the command line's own (0 done, 2 usage).
constexpr int kExitSpeechUnavailable = 3;  // no dictionary or espeak data
constexpr int kExitOutputFailed = 4;       // no audio server, WAV not written
constexpr int kExitInterrupted = 130;      // stopped by Ctrl+C

struct SpeakRequest {
  std::u16string text;  // already rewritten by the substitution table
  int rate = 0;
  JapaneseEngineOptions engine;  // its platform is made from `output`
  LinuxOutput output;
};

// Speaks the text and returns when it has been spoken, or at once after
// Ctrl+C (SIGINT) or SIGTERM, which stop the speech. Returns an exit code;
// errors are written to standard error.
int SpeakThroughCore(const SpeakRequest& request);
