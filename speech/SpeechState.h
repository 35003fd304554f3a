// The record that the speech worker and the user-interface thread share, and
// the one lock of the speech output.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "speech/SpeechEngine.h"

struct SpeechState {
  // 1 while the voice is known to be speaking or to have speech queued; set
  // by the wait in SpeakText and by IsSpeechBusy, cleared when the text ends.
  std::atomic<int> speaking{0};
  // Given to SetRate for the next text; written and read on the worker only.
  std::int32_t rate = 0;
  // The objects of the text being spoken, null between texts. Written only
  // under SpeechLock; SpeakText owns each object and alone releases it.
  EngineVoice* voice = nullptr;
  EngineTokenCategory* category = nullptr;
  EngineToken* token = nullptr;
  EngineTokenEnum* tokenEnum = nullptr;
};

// The one speech state of the program. Trivially destructible, so a worker
// that is still speaking when the process ends never sees it torn down.
extern SpeechState g_speechState;

// Guards the object pointers of g_speechState and the whole speech queue.
// Not recursive; every hold is short: nobody holds it while speech goes on,
// while waiting for another thread or while a window is asked for its text.
// Never destroyed, for the same reason as the state.
extern std::mutex& SpeechLock;
