/*
 * Turns the text that speech-dispatcher and the configuration file supply into plain structs, and
 * those into the numbers and the voice name that the engine takes. ApplySetting changes one field
 * per call, and ParseModuleConfig reads the whole file in one pass; ChooseVoice then joins both
 * results. The two parsers lower-case voice types alike, which is what makes the map lookup in
 * ChooseVoice match. No state is kept here: the structs belong to the caller.
 */
#include "speechd/ModuleSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// ASCII letters only, so the bytes of a UTF-8 name pass unchanged and the locale plays no part.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The whole value must be a number: "50" is taken, while "50%", "+5", an empty value and one too
// big for int are refused with `level` untouched. A number out of range is clamped, so 150 gives
// 100.
bool ParseLevel(std::string_view value, int& level) {
  int parsed = 0;
  const auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (error != std::errc() || end != value.data() + value.size()) return false;
  level = std::clamp(parsed, -100, 100);
  return true;
}

bool IsNull(std::string_view value) { return value == "NULL"; }

// Compares without case but hands back the list's own spelling, because
// TalvoroModule::ApplySettings looks the chosen name up again by exact comparison.
bool Contains(const std::vector<std::string>& voices, const std::string& name,
              std::string& found) {
  for (const std::string& voice : voices) {
    if (Lower(voice) == Lower(name)) {
      found = voice;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ApplySetting(SpeechSettings& settings, std::string_view name,
                  std::string_view value) {
  if (name == "rate") return ParseLevel(value, settings.rate);
  if (name == "pitch") return ParseLevel(value, settings.pitch);
  if (name == "volume") return ParseLevel(value, settings.volume);
  const std::string lower = Lower(value);
  if (name == "punctuation_mode") {
    if (lower == "none" || IsNull(value)) {
      settings.punctuation = PunctuationMode::kNone;
    } else if (lower == "some") {
      settings.punctuation = PunctuationMode::kSome;
    } else if (lower == "most") {
      settings.punctuation = PunctuationMode::kMost;
    } else if (lower == "all") {
      settings.punctuation = PunctuationMode::kAll;
    } else {
      return false;
    }
    return true;
  }
  if (name == "spelling_mode") {
    if (lower != "on" && lower != "off" && !IsNull(value)) return false;
    // "off" and NULL both end here as false.
    settings.spelling = lower == "on";
    return true;
  }
  if (name == "cap_let_recogn") {
    if (lower == "none" || IsNull(value)) {
      settings.capitals = CapitalLetters::kNone;
    } else if (lower == "spell") {
      settings.capitals = CapitalLetters::kSpell;
    } else if (lower == "icon") {
      settings.capitals = CapitalLetters::kIcon;
    } else {
      return false;
    }
    return true;
  }
  if (name == "voice") {
    // Lower case, to match the keys that ParseModuleConfig stores.
    settings.voiceType = IsNull(value) ? std::string() : lower;
  } else if (name == "synthesis_voice") {
    settings.synthesisVoice = IsNull(value) ? std::string() : value;
  } else if (name == "language") {
    settings.language = IsNull(value) ? std::string() : lower;
  }
  return true;  // pitch_range and what later versions add: not used
}

std::int32_t EngineRate(int rate) {
  // Halves round away from zero: 45 gives 5, -45 gives -5, and 44 gives 4.
  return static_cast<std::int32_t>(
      std::lround(std::clamp(rate, -100, 100) / 10.0));
}

double PitchHalfTones(int pitch) {
  return std::clamp(pitch, -100, 100) * 12.0 / 100.0;
}

std::uint16_t EngineVolume(int volume) {
  // Shifting to 0..200 before halving keeps the value from going negative: -100 gives 0, 0 gives
  // 50, 75 gives 87.
  return static_cast<std::uint16_t>((std::clamp(volume, -100, 100) + 100) / 2);
}

ModuleConfig ParseModuleConfig(std::string_view text) {
  ModuleConfig config;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF takes all that is left, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Words, a quoted one whole; a '#' outside quotes starts a comment.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        const std::size_t close = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line. An empty pair of quotes still counts as a
        // word.
        words.emplace_back(line.substr(i + 1, close == std::string_view::npos
                                                  ? std::string_view::npos
                                                  : close - i - 1));
        i = close == std::string_view::npos ? line.size() : close + 1;
      } else {
        std::size_t stop = i;
        // Only blanks end a bare word, so a '#' inside it belongs to it: voice#2 is one word.
        while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t' &&
               line[stop] != '\r')
          ++stop;
        words.emplace_back(line.substr(i, stop - i));
        i = stop;
      }
    }
    if (words.empty()) continue;
    const std::string keyword = Lower(words[0]);
    // Four words are the keyword and its three arguments; the language, words[1], is not used. A
    // later line for the same voice type replaces the earlier one, and a line with another number
    // of words is skipped.
    if (keyword == "addvoice" && words.size() == 4) {
      config.voiceTypes[Lower(words[2])] = words[3];
    } else if (keyword == "defaultvoice" && words.size() == 2) {
      config.defaultVoice = words[1];
    }
  }
  return config;
}

std::string ChooseVoice(const SpeechSettings& settings,
                        const ModuleConfig& config,
                        const std::vector<std::string>& voices) {
  std::string found;
  if (!settings.synthesisVoice.empty() &&
      Contains(voices, settings.synthesisVoice, found))
    return found;
  const auto type = config.voiceTypes.find(settings.voiceType);
  if (type != config.voiceTypes.end() && Contains(voices, type->second, found))
    return found;
  if (Contains(voices, config.defaultVoice, found)) return found;
  // Needs a non-empty list. Init keeps the engine only once it has found a voice, which ensures
  // that for the module.
  return voices.front();
}
