// A voice token of the Linux engine: one voice of its catalogue.
#pragma once

#include "speech/SpeechEngine.h"
#include "speech/japanese/engine/VoiceCatalog.h"

class JapaneseVoiceToken final : public EngineToken {
 public:
  explicit JapaneseVoiceToken(CatalogVoice voice) : voice_(std::move(voice)) {}
  const CatalogVoice& Voice() const { return voice_; }

 private:
  CatalogVoice voice_;
};
