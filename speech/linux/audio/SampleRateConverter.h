// Converts a voice's audio to the sample rate of the output it goes to, for
// the rare case of a voice speaking into an output opened at another rate
// (a WAV file that an HTS voice started at 48 kHz, continued by espeak-ng
// at 22,050 Hz). Sonic's rate change: pitch and tempo are kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "speech/japanese/audio/RateConverter.h"
#include "speech/japanese/audio/SampleSink.h"

struct sonicStreamStruct;

class SampleRateConverter final : public RateConverter {
 public:
  // Hands the converted audio to `sink`; false from it stops the pieces.
  SampleRateConverter(int fromRate, int toRate, SampleSink sink);
  ~SampleRateConverter() override;
  SampleRateConverter(const SampleRateConverter&) = delete;
  SampleRateConverter& operator=(const SampleRateConverter&) = delete;

  // False once the sink has said stop.
  bool Write(const std::int16_t* samples, std::size_t count) override;
  // Hands on what is still held; call once at the end.
  bool Finish() override;

 private:
  bool Drain();

  sonicStreamStruct* stream_;
  SampleSink sink_;
  bool stopped_ = false;
};
