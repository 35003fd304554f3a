// The Speech Platform's rate scale mapped onto espeak-ng: rate 0 is espeak's
// normal 175 words per minute, +10 three times as fast and -10 a third, on a
// geometric scale in between; rates outside -10..10 count as the nearer end.
// espeak-ng cannot speak slower than 80 words per minute, so the slowest
// rates are synthesised at 80 and stretched in time by the remaining factor.
#pragma once

#include <cstdint>

struct EspeakSpeed {
  int wordsPerMinute = 175;  // for espeak_SetParameter(espeakRATE, ...)
  double timeScale = 1.0;    // speed factor for the time stretch; 1 none
};

EspeakSpeed EspeakSpeedForRate(std::int32_t rate);
