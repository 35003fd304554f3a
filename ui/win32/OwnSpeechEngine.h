// Talvoro's own Japanese engine for the Windows program: the HTS voices
// (Mei Normal first) over the reading step, played through waveOut. Its
// data folder is found beside the program (or through TALVORO_DATA_DIR).
#pragma once

class SpeechEngine;

// Makes the engine and sets it up (the dictionary and the first voice);
// where it cannot speak, the user is told once (SpeechProblemNotice), and
// an engine is still returned, which tries again on the next text. Null
// only when no engine can be made. Runs off the window's thread; the
// engine lives for the rest of the process.
SpeechEngine* MakeOwnSpeechEngine();
