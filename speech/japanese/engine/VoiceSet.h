// The voices one engine offers, in catalogue order: the HTS voices of its
// folder, then espeak-ng's. Nothing is loaded until it is needed: an HTS
// voice is checked and loaded when it first speaks, and espeak-ng is set up
// (it scans some 300 voice files) only when one of its voices is asked for
// or no HTS voice can speak. A voice that fails to load is reported once,
// left out from then on, and the next voice in catalogue order speaks in
// its place.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/japanese/engine/VoiceCatalog.h"

class VoiceSet {
 public:
  // `report` is told of each voice that fails to load.
  VoiceSet(std::vector<CatalogVoice> htsVoices, VoiceLoader::Report report)
      : voices_(std::move(htsVoices)), report_(std::move(report)) {}

  // Every usable voice, setting espeak-ng up when it is not yet.
  std::vector<CatalogVoice> All();
  // The usable voices known without setting espeak-ng up; `complete` tells
  // whether espeak-ng's voices are among them.
  std::vector<CatalogVoice> Known(bool& complete);
  // Why espeak-ng offers no voice, once it has been set up; empty otherwise.
  std::string EspeakProblem();

  // The id of the voice named `name` (its Name attribute without regard to
  // ASCII case, or its id); empty when there is none. Sets espeak-ng up
  // only when no HTS voice has that name.
  std::string Find(const std::string& name);

  // The synthesiser of the voice `id` or, when that one cannot be loaded,
  // of the next one in catalogue order that can; an empty id starts at the
  // first voice. Null when none can speak.
  std::shared_ptr<VoiceSynthesizer> Load(const std::string& id);

 private:
  void AddEspeakVoicesLocked();

  std::mutex mutex_;
  std::vector<CatalogVoice> voices_;  // the HTS ones, then espeak-ng's
  bool espeakAdded_ = false;
  std::string espeakProblem_;
  const VoiceLoader::Report report_;
};
