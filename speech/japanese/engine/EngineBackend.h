// What all voices and token categories of one Japanese engine share: the
// options it was made with, its voices with their synthesisers, the reading
// step and where the speech goes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/japanese/engine/VoiceSet.h"
#include "speech/japanese/reading/JapaneseReading.h"

struct EngineBackend {
  JapaneseEngineOptions options;
  std::shared_ptr<VoiceSet> voices;
  std::string preferredVoice;  // its id, or empty
  // The voice spoken with until SetVoice chooses another; loaded.
  std::shared_ptr<VoiceSynthesizer> defaultVoice;
  // Set for an output into a file: makes its players, at its one rate.
  PlayerMaker filePlayers;
  int fileSampleRate = 0;

  // The reading step is not thread-safe; voices take turns.
  std::mutex readerMutex;
  std::unique_ptr<JapaneseReader> reader;
};
