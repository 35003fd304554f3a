// HTS Engine's audio output, which the Windows libraries leave out: the
// probe takes the samples from the engine after each sentence.
#include <cstddef>

extern "C" {
#include "HTS_engine.h"

void HTS_Audio_initialize(HTS_Audio*) {}
void HTS_Audio_set_parameter(HTS_Audio*, std::size_t, std::size_t) {}
void HTS_Audio_write(HTS_Audio*, short) {}
void HTS_Audio_flush(HTS_Audio*) {}
void HTS_Audio_clear(HTS_Audio*) {}
}
