// The Japanese voices that the engine offers as voice tokens: each espeak-ng
// Japanese voice that can really speak, in female variants and as itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "speech/linux/engine/TokenAttributes.h"

// One voice of espeak-ng's list, as espeak_ListVoices reports it.
struct EspeakVoiceEntry {
  std::string identifier;  // "jpx/ja", "mb/mb-jp1"
  std::string languages;   // the first language, "ja"
  int gender = 0;          // 0 none, 1 male, 2 female
};

struct CatalogVoice {
  std::string espeakName;  // what espeak_SetVoiceByName takes: "ja+f2"
  TokenAttributes attributes;
};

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
// to ASCII case, or its espeak name), or -1.
int FindCatalogVoice(const std::vector<CatalogVoice>& catalog,
                     const std::string& wanted);
