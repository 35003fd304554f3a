// espeak-ng's part of the voice catalogue: its Japanese voices as catalogue
// entries, offered by the Linux engine after the HTS voices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "speech/japanese/engine/VoiceCatalog.h"
#include "speech/linux/voices/espeak/EspeakSynthesizer.h"

// The female variants offered, the one espeak-ng itself picks for a female
// Japanese voice first.
inline const std::vector<std::string>& FemaleVariantNames() {
  static const std::vector<std::string> names = {"f2", "f1", "f3", "f4", "f5"};
  return names;
}

// The catalogue for `voices`: for each Japanese voice that is not an mbrola
// voice (those need the mbrola program, which is not part of the engine),
// one token per female variant for which `variantExists` is true, then the
// voice itself with its own gender. Female voices come first. Without
// synthesisers.
std::vector<CatalogVoice> BuildEspeakVoiceCatalog(
    const std::vector<EspeakVoiceEntry>& voices,
    const std::function<bool(const std::string& variant)>& variantExists);

// The process's espeak-ng voices that can speak, each with its synthesiser,
// setting espeak-ng up on the first call; none, with `problem` saying why,
// when its data or a Japanese voice is missing.
std::vector<CatalogVoice> EspeakCatalogVoices(std::string& problem);
