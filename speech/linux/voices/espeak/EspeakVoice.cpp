/*
 * Hands a clause's kana to the shared synthesizer under this voice's name, at the speed worked out
 * from the rate.
 */
#include "speech/linux/voices/espeak/EspeakVoice.h"

#include "speech/linux/voices/espeak/EspeakSynthesizer.h"

int EspeakVoice::SampleRate() const { return espeak_.SampleRate(); }

bool EspeakVoice::Synthesize(const ClauseReading& reading,
                             const SynthesisSettings& settings, Place,
                             const SampleSink& sink) {
  const auto* given = std::get_if<EspeakKana>(&reading);
  if (!given) return false;
  // Nothing to say counts as success, without a call to the sink.
  if (given->kana.empty()) return true;
  return espeak_.Synthesize(given->kana, name_,
                            EspeakSpeedForRate(settings.rate), sink);
}
