// An HTS voice (.htsvoice, HTS Engine API 1.10) as a VoiceSynthesizer: the
// clause's full-context labels, synthesised frame by frame, the audio handed
// on while the rest of the clause is still being made.
#pragma once

#include <HTS_engine.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "speech/japanese/voices/VoiceSynthesizer.h"

class HtsVoice final : public VoiceSynthesizer {
 public:
  // Loads `file`, which the caller has checked (HtsVoiceFile.h). Null, with
  // `error`, when HTS Engine does not take it as a voice.
  static std::unique_ptr<HtsVoice> Load(const std::filesystem::path& file,
                                        std::string& error);
  ~HtsVoice() override;
  HtsVoice(const HtsVoice&) = delete;
  HtsVoice& operator=(const HtsVoice&) = delete;

  int SampleRate() const override { return sampleRate_; }
  ReadingForm Reads() const override { return ReadingForm::kHtsLabels; }
  // The same file loaded again: an HTS engine of its own.
  std::shared_ptr<VoiceSynthesizer> Copy() const override;
  bool Synthesize(const ClauseReading& reading,
                  const SynthesisSettings& settings, Place place,
                  const SampleSink& sink) override;

 private:
  HtsVoice() = default;

  std::filesystem::path file_;
  std::mutex mutex_;  // one synthesis at a time: HTS_Engine holds its state
  HTS_Engine engine_{};
  int sampleRate_ = 0;
  std::size_t framePeriod_ = 0;  // the voice's own, in samples
};

// The speed factor of a rate of -10..10 (beyond counts as the nearer end):
// 3^(rate/10).
double HtsSpeedForRate(std::int32_t rate);
