/*
 * Keeps one engine's voice list and picks a voice that can speak. The list starts with the HTS
 * voices and grows once, at its end, when AddMoreVoicesLocked asks the platform; the mutex guards
 * the list and that step. Load works on a copy so that slow loading does not hold the lock.
 */
#include "speech/japanese/engine/VoiceSet.h"

#include <algorithm>

namespace {

std::vector<CatalogVoice> UsableOnly(const std::vector<CatalogVoice>& voices) {
  std::vector<CatalogVoice> usable;
  std::copy_if(voices.begin(), voices.end(), std::back_inserter(usable),
               [](const CatalogVoice& voice) { return voice.Usable(); });
  return usable;
}

}  // namespace

// The caller must hold mutex_. The flag is set before asking, so the platform is asked once even
// if it offers nothing; moreVoices_ runs under the lock and must not call back into this set.
void VoiceSet::AddMoreVoicesLocked() {
  if (moreAdded_) return;
  moreAdded_ = true;
  if (!moreVoices_) return;
  for (CatalogVoice& voice : moreVoices_(moreProblem_))
    voices_.push_back(std::move(voice));
}

std::vector<CatalogVoice> VoiceSet::All() {
  std::lock_guard<std::mutex> lock(mutex_);
  AddMoreVoicesLocked();
  return UsableOnly(voices_);
}

std::vector<CatalogVoice> VoiceSet::Known(bool& complete) {
  std::lock_guard<std::mutex> lock(mutex_);
  complete = moreAdded_;
  return UsableOnly(voices_);
}

std::string VoiceSet::MoreVoicesProblem() {
  std::lock_guard<std::mutex> lock(mutex_);
  return moreProblem_;
}

// Searches unusable voices as well, so the id may be of a voice that failed; Load then moves on to
// a later one.
std::string VoiceSet::Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  int found = FindCatalogVoice(voices_, name);
  if (found < 0 && !moreAdded_) {
    AddMoreVoicesLocked();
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
    if (!id.empty() && named() == voices_.end()) AddMoreVoicesLocked();
    // An id that is still unknown leaves index at 0, like an empty one.
    if (named() != voices_.end())
      index = static_cast<std::size_t>(named() - voices_.begin());
    candidates = voices_;
  }
  // Loading takes a while: it runs without the lock.
  for (;; ++index) {
    if (index == candidates.size()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (moreAdded_) return nullptr;
      AddMoreVoicesLocked();
      candidates = voices_;
      // The list only grows at its end, so index now points at the first added voice: after six
      // HTS voices, at 6. If it still equals the size, nothing was added.
      if (index == candidates.size()) return nullptr;
    }
    if (auto synthesizer = candidates[index].Synthesizer(report_))
      return synthesizer;
  }
}
