// Converts a voice's audio to the sample rate of the output it goes to, for
// a voice speaking into an output opened at another rate. The platform
// makes it (EnginePlatform::convertRate); the engine only writes to it.
#pragma once

#include <cstddef>
#include <cstdint>

class RateConverter {
 public:
  virtual ~RateConverter() = default;
  // Hands the converted audio to the sink it was made with; false once the
  // sink has said stop.
  virtual bool Write(const std::int16_t* samples, std::size_t count) = 0;
  // Hands on what is still held; call once at the end.
  virtual bool Finish() = 0;
};
