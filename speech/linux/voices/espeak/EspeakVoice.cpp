#include "speech/linux/voices/espeak/EspeakVoice.h"

#include "speech/linux/voices/espeak/EspeakSynthesizer.h"

int EspeakVoice::SampleRate() const { return espeak_.SampleRate(); }

bool EspeakVoice::Synthesize(const std::vector<std::string>& reading,
                             const SynthesisSettings& settings, Place,
                             const SampleSink& sink) {
  for (const std::string& kana : reading) {
    if (!espeak_.Synthesize(kana, name_, EspeakSpeedForRate(settings.rate),
                            sink))
      return false;
  }
  return true;
}
