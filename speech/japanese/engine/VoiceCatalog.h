// The Japanese voices that the engine offers as voice tokens: the HTS voices
// found in the data folder (Mei in her five styles, then the male m001),
// then those the platform adds (EnginePlatform::moreVoices: on Linux each
// espeak-ng Japanese voice that can really speak, speech/linux/engine).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/japanese/engine/TokenAttributes.h"
#include "speech/japanese/voices/VoiceSynthesizer.h"

// The Language attribute of every voice: Japanese.
inline constexpr char16_t kJapaneseLanguageId[] = u"411";

// A voice that is checked and loaded when it is first needed, once for
// every copy of the catalogue that names it.
class VoiceLoader {
 public:
  using Load =
      std::function<std::shared_ptr<VoiceSynthesizer>(std::string& error)>;
  using Report = std::function<void(const std::string& problem)>;
  // `load` makes the voice or says why it cannot.
  explicit VoiceLoader(Load load) : load_(std::move(load)) {}

  // The voice, loaded by the first call; null for good when it cannot be.
  // The call that fails tells `report` why.
  std::shared_ptr<VoiceSynthesizer> Get(const Report& report);
  // True once loading has been tried and failed.
  bool Failed();

 private:
  std::mutex mutex_;
  Load load_;
  bool tried_ = false;
  std::shared_ptr<VoiceSynthesizer> voice_;
};

struct CatalogVoice {
  // Names the voice on the command line: "mei_normal", "m001", or what
  // espeak_SetVoiceByName takes ("ja+f2").
  std::string id;
  TokenAttributes attributes;
  // The voice made at once (the platform's), or null.
  std::shared_ptr<VoiceSynthesizer> synthesizer;
  // Or the voice loaded on first use (the HTS voices). Both are null in a
  // catalogue made without its synthesisers (BuildEspeakVoiceCatalog).
  std::shared_ptr<VoiceLoader> loader;

  // The synthesiser, loading it if it is not yet; null when it cannot be
  // loaded (`report` is told why, the first time).
  std::shared_ptr<VoiceSynthesizer> Synthesizer(
      const VoiceLoader::Report& report) const {
    if (synthesizer) return synthesizer;
    return loader ? loader->Get(report) : nullptr;
  }
  // False once a load on first use has failed.
  bool Usable() const { return synthesizer || (loader && !loader->Failed()); }
};

// The HTS voices in `folder`, in the order above. A voice file that is
// missing is left out and reported through `report`, once; a folder without
// any voice is reported as a whole. The others are checked and loaded on
// first use (CatalogVoice::Synthesizer): one that is truncated or damaged
// is then reported, with what is wrong with it, and stays unusable; a voice
// is loaded once in the process, whichever engine asks first.
std::vector<CatalogVoice> LoadHtsVoiceCatalog(
    const std::filesystem::path& folder,
    const std::function<void(const std::string& problem)>& report);

// The index of the voice named `wanted` (its Name attribute, without regard
// to ASCII case, or its id), or -1.
int FindCatalogVoice(const std::vector<CatalogVoice>& catalog,
                     const std::string& wanted);
