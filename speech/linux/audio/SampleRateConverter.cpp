/*
 * Pushes samples through a sonic stream and hands what comes out to the sink. Write feeds the
 * stream and Finish flushes it, and both end in Drain. A refusal by the sink sets stopped_ for
 * good, after which both return false, as they do when the stream could not be created.
 */
#include "speech/linux/audio/SampleRateConverter.h"

#include <sonic.h>

// From 48,000 to 22,050 Hz the rate is about 2.18, so 48,000 samples in give about 22,050 out.
SampleRateConverter::SampleRateConverter(int fromRate, int toRate,
                                         SampleSink sink)
    : stream_(sonicCreateStream(fromRate, 1)), sink_(std::move(sink)) {
  // Played faster by from/to, the audio has as many samples as it needs at
  // the new rate, at the pitch it had.
  if (stream_ != nullptr)
    sonicSetRate(stream_, static_cast<float>(fromRate) / toRate);
}

SampleRateConverter::~SampleRateConverter() {
  if (stream_ != nullptr) sonicDestroyStream(stream_);
}

bool SampleRateConverter::Write(const std::int16_t* samples,
                                std::size_t count) {
  if (stopped_ || stream_ == nullptr) return false;
  if (!sonicWriteShortToStream(stream_, const_cast<short*>(samples),
                               static_cast<int>(count)))
    return false;
  return Drain();
}

bool SampleRateConverter::Finish() {
  if (stopped_ || stream_ == nullptr) return false;
  // Sonic holds back input until it has enough to work on; without the flush the end of the speech
  // would be lost.
  sonicFlushStream(stream_);
  return Drain();
}

bool SampleRateConverter::Drain() {
  short buffer[2048];
  int got;
  while ((got = sonicReadShortFromStream(stream_, buffer, 2048)) > 0) {
    if (!sink_(buffer, static_cast<std::size_t>(got))) {
      stopped_ = true;
      return false;
    }
  }
  return true;
}
