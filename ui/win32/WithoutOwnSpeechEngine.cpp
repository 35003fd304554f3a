// MakeOwnSpeechEngine for a build without Talvoro's own engine (its
// libraries not yet built for Windows): the runtime's voices are then the
// only ones, and without them the user is told that nothing can read.
#include "ui/win32/OwnSpeechEngine.h"
#include "ui/win32/SpeechProblemNotice.h"

SpeechEngine* MakeOwnSpeechEngine() {
  NoticeSpeechProblem(kNoVoiceMessage,
                      "no Speech Platform voice for Japanese, and this build "
                      "has no Japanese engine of its own");
  return nullptr;
}
