// Voice control: speaking one text, the busy test, pause, resume and the
// purge of STOP. The only code that talks to the speech engine. It knows
// nothing of the speech queue, which is built on it (SpeechQueue.h).
#pragma once

#include "speech/SpeechEngine.h"
#include "speech/SpeechState.h"

// The engine that creates voices. Install it before the first text is queued
// and change it only while no worker runs (see WaitForSpeechIdle). Null, the
// start value, means that no runtime is available: voices cannot be created,
// nothing is spoken and queued texts drain silently.
void InstallSpeechEngine(SpeechEngine* engine);
SpeechEngine* InstalledSpeechEngine();

// Speaks a copy of `text` (NUL-terminated, not changed) with the first
// Japanese voice, female voices first, at volume 100 and at `state.rate`,
// and returns when the voice has finished, has been purged or nothing could
// be spoken. Runs on the worker, with the engine set up for the thread.
// Negative when no voice object can be created or Speak refuses the text.
EngineResult SpeakText(const char16_t* text, SpeechState& state);

// Whether `engine` offers a voice that SpeakText would choose (a Japanese
// one), by the same look-up; every object obtained is released again. On a
// thread set up for the engine.
bool OffersJapaneseVoice(SpeechEngine& engine);

// True while a voice object exists and reports speaking or queued speech;
// refreshes `state.speaking` on the way. Takes SpeechLock.
bool IsSpeechBusy(SpeechState& state);

// The user-interface operations on the voice that is speaking, all on
// g_speechState under SpeechLock.
void PauseSpeech();
void ResumeSpeech();

// The voice's part of STOP, for StopSpeech (SpeechQueue.h); the caller
// holds SpeechLock. While `speaking` is 0 it does nothing and returns false;
// otherwise it purges the voice, when there is one, and returns true.
// `speaking` is left as it is: the worker clears it when its wait ends.
bool PurgeSpeakingVoiceLocked();
