// The voices one engine offers, in catalogue order: the HTS voices of its
// folder, then the platform's (espeak-ng's on Linux). Nothing is loaded
// until it is needed: an HTS voice is checked and loaded when it first
// speaks, and the platform's voices are asked for (espeak-ng scans some 300
// voice files) only when one of them is named or no HTS voice can speak. A
// voice that fails to load is reported once, left out from then on, and the
// next voice in catalogue order speaks in its place.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/japanese/engine/VoiceCatalog.h"

class VoiceSet {
 public:
  // The platform's voices, with why there are none (EnginePlatform).
  using MoreVoices =
      std::function<std::vector<CatalogVoice>(std::string& problem)>;

  // `report` is told of each voice that fails to load; `moreVoices` may be
  // empty.
  VoiceSet(std::vector<CatalogVoice> htsVoices, MoreVoices moreVoices,
           VoiceLoader::Report report)
      : voices_(std::move(htsVoices)),
        moreVoices_(std::move(moreVoices)),
        report_(std::move(report)) {}

  // Every usable voice, asking for the platform's when not yet.
  std::vector<CatalogVoice> All();
  // The usable voices known without asking for the platform's; `complete`
  // tells whether the platform's voices are among them.
  std::vector<CatalogVoice> Known(bool& complete);
  // Why the platform offers no voice, once asked; empty otherwise.
  std::string MoreVoicesProblem();

  // The id of the voice named `name` (its Name attribute without regard to
  // ASCII case, or its id); empty when there is none. Asks for the
  // platform's voices only when no HTS voice has that name.
  std::string Find(const std::string& name);

  // The synthesiser of the voice `id` or, when that one cannot be loaded,
  // of the next one in catalogue order that can; an empty id starts at the
  // first voice. Null when none can speak.
  std::shared_ptr<VoiceSynthesizer> Load(const std::string& id);

 private:
  void AddMoreVoicesLocked();

  std::mutex mutex_;
  std::vector<CatalogVoice> voices_;  // the HTS ones, then the platform's
  const MoreVoices moreVoices_;
  bool moreAdded_ = false;
  std::string moreProblem_;
  const VoiceLoader::Report report_;
};
