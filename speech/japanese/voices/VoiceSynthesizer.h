// What the engine asks of every kind of voice (espeak-ng's, an HTS voice's):
// the sound of one clause, made from what the reading step gave for it and
// handed on piece by piece as it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "speech/japanese/audio/SampleSink.h"

// How a clause is voiced: its rate (-10..10: +10 about three times as fast,
// -10 a third) and its pitch moved by `halfTones` (0: the voice's own; only
// the HTS voices move it). A rate alone converts, for callers that set
// nothing else.
struct SynthesisSettings {
  SynthesisSettings(std::int32_t givenRate = 0,  // NOLINT: converts
                    double givenHalfTones = 0)
      : rate(givenRate), halfTones(givenHalfTones) {}
  std::int32_t rate;
  double halfTones;
};

class VoiceSynthesizer {
 public:
  virtual ~VoiceSynthesizer() = default;

  // What the voice is given for a clause, from the reading step.
  enum class Reading {
    kKana,               // one line: the kana to say (espeak-ng)
    kFullContextLabels,  // the clause's HTS labels, one a line
  };

  // Where the clause stands in its text. The silence that opens a clause
  // and the pause that closes it are kept between clauses; at the start
  // and the end of the text, where nothing comes before or after, a voice
  // may cut them short.
  struct Place {
    bool opensText = false;
    bool endsText = false;
  };

  virtual int SampleRate() const = 0;
  virtual Reading Takes() const = 0;
  // A second instance of the voice that synthesises independently of this
  // one, for another thread; null when there is only one (espeak-ng).
  virtual std::shared_ptr<VoiceSynthesizer> Copy() const { return nullptr; }

  // Synthesises `reading` with `settings` for a clause at `place`, handing
  // the audio to `sink` as it is made. Waits while another thread synthesises
  // with the same voice. False when the sink stopped it or the synthesis
  // failed.
  virtual bool Synthesize(const std::vector<std::string>& reading,
                          const SynthesisSettings& settings, Place place,
                          const SampleSink& sink) = 0;
};
