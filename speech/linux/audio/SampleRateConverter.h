// Converts a voice's audio to the sample rate of the output it goes to, for
// the rare case of a voice speaking into an output opened at another rate
// (a WAV file that an HTS voice started at 48 kHz, continued by espeak-ng
// at 22,050 Hz). Sonic's rate change: pitch and tempo are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

struct sonicStreamStruct;

class SampleRateConverter {
 public:
  using Sink = std::function<bool(const std::int16_t*, std::size_t)>;

  // Hands the converted audio to `sink`; false from it stops the pieces.
  SampleRateConverter(int fromRate, int toRate, Sink sink);
  ~SampleRateConverter();
  SampleRateConverter(const SampleRateConverter&) = delete;
  SampleRateConverter& operator=(const SampleRateConverter&) = delete;

  // False once the sink has said stop.
  bool Write(const std::int16_t* samples, std::size_t count);
  // Hands on what is still held; call once at the end.
  bool Finish();

 private:
  bool Drain();

  sonicStreamStruct* stream_;
  Sink sink_;
  bool stopped_ = false;
};
