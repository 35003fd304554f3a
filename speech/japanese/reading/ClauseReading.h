// What the reading step hands a voice for one clause: the kana that
// espeak-ng's Japanese voice says, or the full-context labels of the HTS
// voices. Two types, so that one is never given where the other is meant.
#pragma once

#include <string>
#include <variant>
#include <vector>

// The kana (with spaces between phrases and the pause marks 、。？！) that
// espeak-ng's "ja" voice is given, as UTF-8; empty when nothing is said.
struct EspeakKana {
  std::string kana;
};

// HTS Engine full-context labels (Open JTalk's jpcommon form), one a
// phoneme, with a silence at both ends; none when nothing is said.
struct HtsLabels {
  std::vector<std::string> lines;
};

using ClauseReading = std::variant<EspeakKana, HtsLabels>;

// Whether the clause has nothing to say.
inline bool SaysNothing(const ClauseReading& reading) {
  if (const auto* kana = std::get_if<EspeakKana>(&reading)) {
    return kana->kana.empty();
  }
  return std::get<HtsLabels>(reading).lines.empty();
}
