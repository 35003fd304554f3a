// The Japanese voices that the engine offers as voice tokens: the HTS voices
// found in the data folder (Mei in her five styles, then the male m001),
// then each espeak-ng Japanese voice that can really speak, in female
// variants and as itself.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "speech/linux/engine/TokenAttributes.h"
#include "speech/linux/voices/VoiceSynthesizer.h"

// One voice of espeak-ng's list, as espeak_ListVoices reports it.
struct EspeakVoiceEntry {
  std::string identifier;  // "jpx/ja", "mb/mb-jp1"
  std::string languages;   // the first language, "ja"
  int gender = 0;          // 0 none, 1 male, 2 female
};

struct CatalogVoice {
  // Names the voice on the command line: "mei_normal", "m001", or what
  // espeak_SetVoiceByName takes ("ja+f2").
  std::string id;
  TokenAttributes attributes;
  // Null in a catalogue made without its synthesisers (BuildJapaneseVoice-
  // Catalog); set for every voice the engine offers.
  std::shared_ptr<VoiceSynthesizer> synthesizer;
};

// The HTS voices in `folder`, in the order above, each loaded. A voice file
// that is missing, truncated or damaged is left out and reported through
// `report` with what is wrong with it, once; a folder without any voice is
// reported as a whole.
std::vector<CatalogVoice> LoadHtsVoiceCatalog(
    const std::filesystem::path& folder,
    const std::function<void(const std::string& problem)>& report);

// The female variants offered, the one espeak-ng itself picks for a female
// Japanese voice first.
inline const std::vector<std::string>& FemaleVariantNames() {
  static const std::vector<std::string> names = {"f2", "f1", "f3", "f4", "f5"};
  return names;
}

// The catalogue for `voices`: for each Japanese voice that is not an mbrola
// voice (those need the mbrola program, which is not part of the engine),
// one token per female variant for which `variantExists` is true, then the
// voice itself with its own gender. Female voices come first.
std::vector<CatalogVoice> BuildJapaneseVoiceCatalog(
    const std::vector<EspeakVoiceEntry>& voices,
    const std::function<bool(const std::string& variant)>& variantExists);

// The index of the voice named `wanted` (its Name attribute, without regard
// to ASCII case, or its id), or -1.
int FindCatalogVoice(const std::vector<CatalogVoice>& catalog,
                     const std::string& wanted);
