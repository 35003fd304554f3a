// What all voices and token categories of one Linux engine share: the
// options it was made with, its voices with their synthesisers, the reading
// step and where the speech goes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/japanese/engine/LinuxSpeechEngine.h"
#include "speech/japanese/engine/VoiceSet.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/linux/audio/WavOutput.h"

struct EngineBackend {
  LinuxEngineOptions options;
  std::shared_ptr<VoiceSet> voices;
  std::string preferredVoice;  // its id, or empty
  // The voice spoken with until SetVoice chooses another; loaded.
  std::shared_ptr<VoiceSynthesizer> defaultVoice;
  std::shared_ptr<WavFile> wavFile;  // null: the audio server
  int wavSampleRate = 0;             // the file's rate, when there is one

  // The reading step is not thread-safe; voices take turns.
  std::mutex readerMutex;
  std::unique_ptr<JapaneseReader> reader;
};
