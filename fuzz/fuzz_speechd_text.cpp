// The Speech Dispatcher module's handling of what speech-dispatcher sends:
// any bytes as protocol lines, as SSML (strict and forgiving readers) and
// as key names, then every piece through the spoken forms. Nothing may
// crash, and every message reads as at least one piece.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "speechd/ModuleProtocol.h"
#include "speechd/SpokenForms.h"
#include "speechd/SsmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ModuleProtocolReader reader;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = input.find('\n', start);
    reader.TakeLine(input.substr(start, end == std::string_view::npos
                                            ? std::string_view::npos
                                            : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const auto& pieces : {ReadSsml(input), ReadMalformedSsml(input)}) {
    if (pieces.empty()) __builtin_trap();
    for (const SpokenPiece& piece : pieces) {
      SpellOut(piece.text, CapitalLetters::kSpell);
      SpeakPunctuation(piece.text, PunctuationMode::kAll);
    }
  }
  KeyName(input);
  return 0;
}
