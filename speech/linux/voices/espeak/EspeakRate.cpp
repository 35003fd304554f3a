/*
 * Turns a rate into whole words per minute and, below espeak-ng's floor, a stretch factor for the
 * rest.
 */
#include "speech/linux/voices/espeak/EspeakRate.h"

#include <algorithm>
#include <cmath>

#include "speech/SpeechRate.h"

namespace {
constexpr double kNormalWordsPerMinute = 175.0;
constexpr double kSlowestWordsPerMinute = 80.0;  // espeakRATE_MINIMUM
}  // namespace

EspeakSpeed EspeakSpeedForRate(std::int32_t rate) {
  const int clamped = std::clamp(rate, kSlowestRate, kFastestRate);
  const double wanted = kNormalWordsPerMinute * std::pow(3.0, clamped / 10.0);
  EspeakSpeed speed;
  if (wanted >= kSlowestWordsPerMinute) {
    speed.wordsPerMinute = static_cast<int>(std::lround(wanted));
  } else {
    speed.wordsPerMinute = static_cast<int>(kSlowestWordsPerMinute);
    // Rate -10 wants 175 / 3 = 58.3 words per minute: 80 are asked for, stretched by about 0.73.
    speed.timeScale = wanted / kSlowestWordsPerMinute;
  }
  return speed;
}
