// Read, SplitForReading, AccentPhrases and FullContextLabels on any UTF-16
// text (the input's bytes in pairs, lone surrogates and controls
// included): nothing crashes, the pieces give back the text, only kana,
// spaces and pause marks reach espeak-ng, in words short enough for it,
// every nucleus lies within its phrase, and labels come with phrases.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzReader.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/KanaRules.h"

namespace {

// Decodes UTF-8 that Read made; aborts on anything malformed.
std::u32string Decode(const std::string& utf8) {
  std::u32string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                                        : 2;
    if (i + length > utf8.size()) std::abort();
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) std::abort();
      c = (c << 6) | (next & 0x3F);
    }
    text += c;
    i += length;
  }
  return text;
}

void CheckSpeakable(const std::string& reading) {
  std::size_t wordLength = 0;
  for (char32_t c : Decode(reading)) {
    const bool gap =
        c == U' ' || c == U'、' || c == U'。' || c == U'？' || c == U'！';
    const bool kana = (c >= U'ァ' && c <= U'ヺ') || c == U'ー';
    if (!gap && !kana) std::abort();
    wordLength = gap ? 0 : wordLength + 1;
    if (wordLength > kMaxSpokenWordLength) std::abort();
  }
}

void CheckAccent(std::u16string_view clause) {
  const std::vector<AccentPhrase> phrases = Reader().AccentPhrases(clause);
  for (const AccentPhrase& phrase : phrases) {
    const std::size_t morae = PhraseMorae(phrase).size();
    if (morae == 0 || phrase.nucleus < 0 ||
        static_cast<std::size_t>(phrase.nucleus) > morae) {
      std::abort();
    }
  }
  const std::vector<std::string> labels =
      Reader().FullContextLabels(clause).lines;
  if (labels.empty() != phrases.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::size_t maxUnits = data[0];
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }

  // Cut where the reading may be cut, as the engine cuts its clauses.
  const std::vector<std::uint8_t> cuts = Reader().ReadingCuts(text);
  if (cuts.size() != text.size() + 1) std::abort();
  std::u16string joined;
  for (std::u16string_view piece : SplitForReading(text, maxUnits, &cuts)) {
    if (piece.empty() || piece.size() > std::max<std::size_t>(maxUnits, 2)) {
      std::abort();
    }
    joined += piece;
    CheckSpeakable(Reader().Read(piece));
    CheckAccent(piece);
  }
  if (joined != text) std::abort();
  CheckSpeakable(Reader().Read(text));
  return 0;
}
