// The process's one espeak-ng instance. espeak-ng keeps its state in globals
// and is not thread-safe, so every call to it goes through here, one
// synthesis at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/audio/SampleSink.h"
#include "speech/linux/voices/espeak/EspeakRate.h"

// One voice of espeak-ng's list, as espeak_ListVoices reports it.
struct EspeakVoiceEntry {
  std::string identifier;  // "jpx/ja", "mb/mb-jp1"
  std::string languages;   // the first language, "ja"
  int gender = 0;          // 0 none, 1 male, 2 female
};

class EspeakSynthesizer {
 public:
  // The synthesiser, set up on the first call. Null, with `error` saying
  // why, when espeak-ng's data or its Japanese voice is missing; a failed
  // set-up is not retried.
  static EspeakSynthesizer* Instance(std::string& error);

  int SampleRate() const { return sampleRate_; }
  // espeak-ng's Japanese voices, as it lists them.
  const std::vector<EspeakVoiceEntry>& JapaneseVoices() const {
    return voices_;
  }
  // Whether espeak-ng has the voice variant `name` ("f2").
  bool HasVariant(const std::string& name) const;
  // Where espeak-ng's data is, for messages.
  const std::string& DataPath() const { return dataPath_; }

  // Synthesises `text` (UTF-8, plain text: no markup or phoneme codes are
  // interpreted) with the espeak voice `voiceName` at `speed`, handing the
  // audio to `sink` piece by piece as it is made. Waits while another
  // thread synthesises; a sink that waits (for room to put the audio)
  // holds the others up meanwhile. False when the sink stopped it or
  // espeak failed.
  bool Synthesize(std::string_view text, const std::string& voiceName,
                  EspeakSpeed speed, const SampleSink& sink);

 private:
  EspeakSynthesizer() = default;
  bool SetUp(std::string& error);

  int sampleRate_ = 0;
  std::vector<EspeakVoiceEntry> voices_;
  std::string dataPath_;
  std::string currentVoice_;
};
