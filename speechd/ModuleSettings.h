// The speech settings that speech-dispatcher sends with SET, how they map
// onto the engine, and the module's configuration file (talvoro.conf) with
// the voice that each of speech-dispatcher's voice types stands for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "speechd/SpokenForms.h"

struct SpeechSettings {
  int rate = 0;      // -100..100
  int pitch = 0;     // -100..100
  int volume = 100;  // -100..100, 100 the voice's own loudness
  PunctuationMode punctuation = PunctuationMode::kNone;
  bool spelling = false;
  CapitalLetters capitals = CapitalLetters::kNone;
  std::string voiceType;       // "male1", "female2", ... (lower case)
  std::string synthesisVoice;  // a name of LIST VOICES, or empty
  std::string language;        // read, never needed: every text is spoken
};

// Applies one name=value line of SET. Unknown names are ignored; false for
// a value that the name does not take (the setting is then left as it was).
bool ApplySetting(SpeechSettings& settings, std::string_view name,
                  std::string_view value);

// The engine's rate (-10..10, a step a tenth of the way), the pitch in
// half-tones (an octave each way) and the volume (0..100, -100 silent).
std::int32_t EngineRate(int rate);
double PitchHalfTones(int pitch);
std::uint16_t EngineVolume(int volume);

struct ModuleConfig {
  // AddVoice "LANGUAGE" "SYMBOLICNAME" "NAME": voice type (lower case) ->
  // the module's voice name.
  std::map<std::string, std::string> voiceTypes;
  std::string defaultVoice;  // DefaultVoice "NAME"
};

// Reads talvoro.conf: dotconf lines `Keyword "argument" ...`, `#` comments.
// Keywords it does not know are ignored.
ModuleConfig ParseModuleConfig(std::string_view text);

// The voice to speak with, of `voices` (never empty): the synthesis voice
// asked for, else the one the configuration gives the voice type, else the
// default voice, else the first.
std::string ChooseVoice(const SpeechSettings& settings,
                        const ModuleConfig& config,
                        const std::vector<std::string>& voices);
