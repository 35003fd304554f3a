// One of espeak-ng's Japanese voices ("ja+f2") as a VoiceSynthesizer: the
// reading step's kana, synthesised by the process's espeak-ng instance.
#pragma once

#include <string>

#include "speech/japanese/voices/VoiceSynthesizer.h"

class EspeakSynthesizer;

class EspeakVoice final : public VoiceSynthesizer {
 public:
  EspeakVoice(EspeakSynthesizer& espeak, std::string name)
      : espeak_(espeak), name_(std::move(name)) {}

  int SampleRate() const override;
  ReadingForm Reads() const override { return ReadingForm::kEspeakKana; }
  bool Synthesize(const ClauseReading& reading,
                  const SynthesisSettings& settings, Place place,
                  const SampleSink& sink) override;

 private:
  EspeakSynthesizer& espeak_;
  const std::string name_;
};
