// The Linux program's parts of the Japanese engine (EnginePlatform): speech
// played through the PulseAudio client API or written to a WAV file,
// espeak-ng's voices after the HTS voices, and sonic's rate conversion.
#pragma once

#include <string>

#include "speech/japanese/engine/EnginePlatform.h"

struct LinuxOutput {
  // Non-empty: speech is written to this WAV file (mono, 16-bit, at the
  // sample rate of the voice the engine starts with) instead of being
  // played; every voice of the engine appends to it.
  std::string wavPath;
  // With wavPath: the threads that synthesise clauses side by side (an HTS
  // voice's; the file is the same byte for byte); 0: one for each processor
  // the process may run on.
  int wavThreads = 0;
  // The PulseAudio server to use; empty: the default (PULSE_SERVER, then
  // the user's server).
  std::string audioServer;
  std::string applicationName = "Talvoro";
};

EnginePlatform LinuxEnginePlatform(const LinuxOutput& output = {});
