#include "speech/japanese/engine/VoiceSet.h"

#include <algorithm>

#include "speech/linux/voices/espeak/EspeakSynthesizer.h"
#include "speech/linux/voices/espeak/EspeakVoice.h"

namespace {

std::vector<CatalogVoice> UsableOnly(const std::vector<CatalogVoice>& voices) {
  std::vector<CatalogVoice> usable;
  std::copy_if(voices.begin(), voices.end(), std::back_inserter(usable),
               [](const CatalogVoice& voice) { return voice.Usable(); });
  return usable;
}

}  // namespace

void VoiceSet::AddEspeakVoicesLocked() {
  if (espeakAdded_) return;
  espeakAdded_ = true;
  if (EspeakSynthesizer* espeak = EspeakSynthesizer::Instance(espeakProblem_)) {
    for (CatalogVoice voice : espeak->Voices()) {
      voice.synthesizer = std::make_shared<EspeakVoice>(*espeak, voice.id);
      voices_.push_back(std::move(voice));
    }
  }
}

std::vector<CatalogVoice> VoiceSet::All() {
  std::lock_guard<std::mutex> lock(mutex_);
  AddEspeakVoicesLocked();
  return UsableOnly(voices_);
}

std::vector<CatalogVoice> VoiceSet::Known(bool& complete) {
  std::lock_guard<std::mutex> lock(mutex_);
  complete = espeakAdded_;
  return UsableOnly(voices_);
}

std::string VoiceSet::EspeakProblem() {
  std::lock_guard<std::mutex> lock(mutex_);
  return espeakProblem_;
}

std::string VoiceSet::Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  int found = FindCatalogVoice(voices_, name);
  if (found < 0 && !espeakAdded_) {
    AddEspeakVoicesLocked();
    found = FindCatalogVoice(voices_, name);
  }
  return found < 0 ? std::string() : voices_[found].id;
}

std::shared_ptr<VoiceSynthesizer> VoiceSet::Load(const std::string& id) {
  std::size_t index = 0;
  std::vector<CatalogVoice> candidates;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto named = [&] {
      return std::find_if(
          voices_.begin(), voices_.end(),
          [&](const CatalogVoice& voice) { return voice.id == id; });
    };
    if (!id.empty() && named() == voices_.end()) AddEspeakVoicesLocked();
    if (named() != voices_.end())
      index = static_cast<std::size_t>(named() - voices_.begin());
    candidates = voices_;
  }
  // Loading takes a while: it runs without the lock.
  for (;; ++index) {
    if (index == candidates.size()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (espeakAdded_) return nullptr;
      AddEspeakVoicesLocked();
      candidates = voices_;
      if (index == candidates.size()) return nullptr;
    }
    if (auto synthesizer = candidates[index].Synthesizer(report_))
      return synthesizer;
  }
}
