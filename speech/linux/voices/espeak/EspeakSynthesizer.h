// The process's one espeak-ng instance. espeak-ng keeps its state in globals
// and is not thread-safe, so every call to it goes through here, one
// synthesis at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/engine/VoiceCatalog.h"
#include "speech/linux/voices/espeak/EspeakRate.h"

class EspeakSynthesizer {
 public:
  // Receives synthesised PCM (mono, 16-bit, SampleRate()); returns false to
  // stop the synthesis at once.
  using SampleSink = std::function<bool(const std::int16_t*, std::size_t)>;

  // The synthesiser, set up on the first call. Null, with `error` saying
  // why, when espeak-ng's data or its Japanese voice is missing; a failed
  // set-up is not retried.
  static EspeakSynthesizer* Instance(std::string& error);

  int SampleRate() const { return sampleRate_; }
  // The Japanese voices that can speak, female ones first.
  const std::vector<CatalogVoice>& Voices() const { return voices_; }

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
  std::vector<CatalogVoice> voices_;
  std::string currentVoice_;
};
