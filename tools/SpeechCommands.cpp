// The speech module of talvoro-say (SpeechCommands.h).
#include "tools/SpeechCommands.h"

#include <iostream>
#include <vector>

#include "speech/TextCleaning.h"
#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"
#include "tools/ProsodyOutput.h"

namespace {

int ListVoices() {
  const std::vector<JapaneseVoiceDescription> voices =
      ListJapaneseVoices(LinuxEnginePlatform());
  // An empty list carries no reason, so the speech check is run just to fill `error` for the
  // message.
  if (voices.empty()) {
    std::string error;
    CheckJapaneseSpeech(LinuxEnginePlatform(), error);
    std::cerr << "talvoro-say: no voice: " << error << '\n';
    return kExitSpeechUnavailable;
  }
  for (const JapaneseVoiceDescription& voice : voices)
    std::cout << voice.id << '\t' << voice.attributes << '\n';
  return FinishOutput();
}

// The name is looked up first. Only when that fails does the speech check decide whether speech
// itself is unavailable (3) or the name is wrong (2).
int CheckVoice(const std::string& name) {
  if (JapaneseVoiceExists(LinuxEnginePlatform(), name)) return 0;
  std::string error;
  if (!CheckJapaneseSpeech(LinuxEnginePlatform(), error)) {
    std::cerr << "talvoro-say: cannot speak: " << error << '\n';
    return kExitSpeechUnavailable;
  }
  std::cerr << "talvoro-say: no voice named \"" << name
            << "\"; --voices lists them\n";
  return kExitUsage;
}

// Takes its own copy because the cleaning changes the text in place.
int PrintReading(std::u16string text) {
  CleanSpeechText(text);  // as voice control cleans it before speaking
  std::string reading, error;
  if (!ReadForSpeech(text, reading, error)) {
    std::cerr << "talvoro-say: cannot read the text: " << error << '\n';
    return kExitSpeechUnavailable;
  }
  std::cout << reading;
  return FinishOutput();
}

int PrintProsody(const std::u16string& text) {
  std::string error;
  if (!WriteProsody(text, std::cout, error)) {
    std::cerr << "talvoro-say: cannot read the text: " << error << '\n';
    return kExitSpeechUnavailable;
  }
  // `WriteProsody` returns true even when the stream has failed; that failure becomes exit code 1
  // here.
  return FinishOutput();
}

// Filled by position, so the order must follow the fields of `SpeechCommands`. The signatures all
// differ, so a swapped pair does not compile.
constexpr SpeechCommands kCommands = {ListVoices,       CheckVoice,
                                      PrintReading,     PrintProsody,
                                      SpeakThroughCore, RunDictionaryCommand};

}  // namespace

// C linkage keeps the name unmangled, as `LoadSpeechCommands` looks it up by that exact string.
// The table returned is static, so the caller must not free it.
extern "C" const SpeechCommands* TalvoroSaySpeechCommands() {
  // A damaged or missing data file is told once, in talvoro-say's words.
  SetDataProblemHandler([](const std::string& message) {
    std::cerr << "talvoro-say: " << message << '\n';
  });
  return &kCommands;
}
