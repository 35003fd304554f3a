// HTS Engine's audio output, which the Windows build leaves out of the
// library (its lib/HTS_audio.c would play through waveOut itself): the
// samples go to HTS_Audio_write, which voices/hts/HtsVoice.cpp defines, and
// there is no device to set up, flush or clear.
#include <cstddef>

extern "C" {
#include "HTS_engine.h"

void HTS_Audio_initialize(HTS_Audio*) {}
void HTS_Audio_set_parameter(HTS_Audio*, std::size_t, std::size_t) {}
void HTS_Audio_flush(HTS_Audio*) {}
void HTS_Audio_clear(HTS_Audio*) {}
}
