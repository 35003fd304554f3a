// The speech engine over the Microsoft Speech Platform 11 runtime (COM).
#pragma once

#include <memory>

#include "speech/SpeechEngine.h"

// A new engine object; it holds no COM object itself, so one serves the
// whole run and any thread that has called its InitializeThread.
std::unique_ptr<SpeechEngine> CreateSapiSpeechEngine();
