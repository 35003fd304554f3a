/* HTS Engine's audio output, which the Windows libraries leave out: the
   probe takes the samples from the engine after each sentence. */
#include "HTS_engine.h"

void HTS_Audio_initialize(HTS_Audio* audio) { (void)audio; }
void HTS_Audio_set_parameter(HTS_Audio* audio, size_t sampling_frequency,
                             size_t max_buff_size) {
  (void)audio;
  (void)sampling_frequency;
  (void)max_buff_size;
}
void HTS_Audio_write(HTS_Audio* audio, short data) {
  (void)audio;
  (void)data;
}
void HTS_Audio_flush(HTS_Audio* audio) { (void)audio; }
void HTS_Audio_clear(HTS_Audio* audio) { (void)audio; }
