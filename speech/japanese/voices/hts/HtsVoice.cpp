#include "speech/japanese/voices/hts/HtsVoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/japanese/data/DataDirectory.h"

namespace {

// Audio handed on in pieces of 10 ms at 48 kHz.
constexpr std::size_t kPieceSamples = 480;
// Of the opening silence of a text's first clause, this much is kept; the
// rest of its one frame per state (below) is dropped, so that the text
// starts at once.
constexpr double kTextOpeningKeptSeconds = 0.005;
// Likewise of the closing pause of a text's last clause, and of the fade
// before it quieter than kQuietPeak (-54 dB): the text ends, and with it
// talvoro-say, right after the last sound.
constexpr double kTextClosingKeptSeconds = 0.005;
constexpr int kQuietPeak = 64;

// The silence that opens every clause (about 215 ms for Mei) would only
// delay the first sound and, between clauses, add to the pause that closes
// the clause before; the closing pause of a text's last clause (about
// 300 ms) only delays its end. Each is cut to one frame per state (25 ms
// at the normal rate) before anything is vocoded.
void ShortenLabel(HTS_Engine& engine, std::size_t label) {
  const std::size_t states = HTS_Engine_get_nstate(&engine);
  for (std::size_t state = label * states; state < (label + 1) * states;
       ++state) {
    engine.sss.total_frame -= engine.sss.duration[state] - 1;
    engine.sss.duration[state] = 1;
  }
}

bool IsSilenceLabel(const std::string& label) {
  return label.find("-sil+") != std::string::npos;
}

// The synthesis under way on this thread: HTS Engine calls back into
// HTS_Audio_write below from inside HTS_Engine_generate_sample_sequence.
struct SynthesisRun {
  HTS_Engine* engine = nullptr;
  const SampleSink* sink = nullptr;
  std::int16_t piece[kPieceSamples];
  std::size_t filled = 0;
  std::size_t delivered = 0;        // samples that reached the hook
  std::size_t skip = 0;             // of the opening silence, samples to drop
  std::size_t end = SIZE_MAX;       // samples from which the rest is dropped
  bool ended = false;               // `end` was reached
  bool trimQuietEnd = false;        // the quiet samples at the end are dropped
  std::vector<std::int16_t> quiet;  // held back until a louder one comes
  bool stopped = false;

  // Takes one sample, in order from the clause's start.
  void Take(std::int16_t sample) {
    if (delivered >= end) {
      // HTS Engine tests the flag between frames: it ends within a frame.
      if (!ended) HTS_Engine_set_stop_flag(engine, TRUE);
      ended = true;
      return;
    }
    if (delivered++ < skip) return;
    if (trimQuietEnd) {
      if (std::abs(int{sample}) <= kQuietPeak) {
        quiet.push_back(sample);
        return;
      }
      for (std::int16_t held : quiet) Put(held);
      quiet.clear();
    }
    Put(sample);
  }

  // Hands on the start of the quiet samples held back at the end.
  void Finish(std::size_t kept) {
    for (std::size_t i = 0; i < std::min(kept, quiet.size()); ++i)
      Put(quiet[i]);
    quiet.clear();
    Deliver();
  }

  void Put(std::int16_t sample) {
    if (stopped) return;
    piece[filled++] = sample;
    if (filled == kPieceSamples) Deliver();
  }

  void Deliver() {
    if (filled == 0 || stopped) return;
    if (!(*sink)(piece, filled)) {
      stopped = true;
      // HTS Engine tests the flag between frames: it ends within a frame.
      HTS_Engine_set_stop_flag(engine, TRUE);
    }
    filled = 0;
  }
};

thread_local SynthesisRun* t_run = nullptr;

// --- Output level ---
// HTS Engine applies its volume and then cuts each sample to 16 bits, and
// the voices differ by 6 dB: Mei speaks so loud that a third of her
// sentences passed full scale. Each voice is set to about -23 LUFS
// (measured with libebur128 on man-page prose and on exclamations), less
// a headroom that keeps HTS Engine's samples clear of the cut; the headroom
// is given back here, and the few peaks it lifts near full scale are
// rounded off by a soft knee. The knee has no memory: no pumping, and
// samples below it pass unchanged.
constexpr double kHeadroomDb = 6.0;
constexpr double kKnee = 0.5;  // of full scale, where the rounding begins

// The gain that brings the voice in `file` to the common loudness; the
// catalogue has checked the file's digest, so its name tells the voice.
double LoudnessGainDb(const std::filesystem::path& file) {
  static const std::pair<std::string_view, double> kGains[] = {
      {"mei_normal.htsvoice", -5.6},  {"mei_happy.htsvoice", -4.5},
      {"mei_sad.htsvoice", -6.2},     {"mei_angry.htsvoice", -4.5},
      {"mei_bashful.htsvoice", -6.8}, {"nitech_jp_atr503_m001.htsvoice", 0.0},
  };
  const std::string name = file.filename().string();
  for (const auto& [voice, gain] : kGains)
    if (name == voice) return gain;
  return -6.0;  // an unknown voice: as loud as Mei at most
}

void SetOutputLevel(HTS_Engine& engine, const std::filesystem::path& file) {
  HTS_Engine_set_volume(&engine, LoudnessGainDb(file) - kHeadroomDb);
}

// One sample of HTS Engine's, the headroom given back, never full scale.
std::int16_t Leveled(double sample) {
  static const double kGain = std::pow(10.0, kHeadroomDb / 20.0) / 32768.0;
  const double x = sample * kGain;
  const double size = std::abs(x);
  const double shaped =
      size <= kKnee
          ? size
          : kKnee + (1.0 - kKnee) * std::tanh((size - kKnee) / (1.0 - kKnee));
  return static_cast<std::int16_t>(std::lround(
      std::copysign(std::min(shaped, 32766.0 / 32768.0), x) * 32768.0));
}

}  // namespace

// HTS Engine hands every sample it makes to its audio device through
// HTS_Audio_write. Debian's library is built without a device, so its own
// HTS_Audio_write does nothing, and the dynamic linker lets this definition
// take its place: the samples arrive here frame by frame, as they are made.
// Should a build of the library ever keep the call to itself, nothing
// arrives here and Synthesize hands the audio on after the whole clause.
extern "C" void HTS_Audio_write(HTS_Audio* audio, short sample) {
  SynthesisRun* run = t_run;
  if (run == nullptr || audio != &run->engine->audio || run->stopped) return;
  run->Take(Leveled(sample));
}

double HtsSpeedForRate(std::int32_t rate) {
  return std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
}

std::unique_ptr<HtsVoice> HtsVoice::Load(const std::filesystem::path& file,
                                         std::string& error) {
  std::unique_ptr<HtsVoice> voice(new HtsVoice());
  HTS_Engine_initialize(&voice->engine_);
  std::string name = Utf8Path(file);  // HTS Engine opens it with fopen
  char* names[] = {name.data()};
  if (!HTS_Engine_load(&voice->engine_, names, 1) ||
      HTS_Engine_get_sampling_frequency(&voice->engine_) == 0) {
    error = "not an HTS voice";
    return nullptr;  // the destructor clears what was loaded
  }
  voice->sampleRate_ =
      static_cast<int>(HTS_Engine_get_sampling_frequency(&voice->engine_));
  voice->framePeriod_ = HTS_Engine_get_fperiod(&voice->engine_);
  voice->file_ = file;
  // A buffer size above 0 makes the engine pass each sample to
  // HTS_Audio_write; the value itself means nothing without a device.
  HTS_Engine_set_audio_buff_size(&voice->engine_, kPieceSamples);
  SetOutputLevel(voice->engine_, file);
  return voice;
}

HtsVoice::~HtsVoice() { HTS_Engine_clear(&engine_); }

std::shared_ptr<VoiceSynthesizer> HtsVoice::Copy() const {
  std::string error;
  return Load(file_, error);
}

bool HtsVoice::Synthesize(const std::vector<std::string>& reading,
                          const SynthesisSettings& settings, Place place,
                          const SampleSink& sink) {
  if (reading.empty()) return true;
  std::vector<std::string> labels(reading);  // HTS Engine takes char**
  std::vector<char*> lines;
  for (std::string& label : labels) lines.push_back(label.data());

  std::lock_guard<std::mutex> lock(mutex_);
  // The speed scales every frame alike, sounds and silences: a frame lasts
  // fewer samples, the pitch stays. (HTS Engine's own speed setting would
  // lengthen mostly the silences, whose durations vary most.)
  HTS_Engine_set_fperiod(
      &engine_, std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(
                                             static_cast<double>(framePeriod_) /
                                             HtsSpeedForRate(settings.rate)))));
  // Set for every clause: the engine keeps the last one given.
  HTS_Engine_add_half_tone(&engine_, settings.halfTones);
  HTS_Engine_set_stop_flag(&engine_, FALSE);
  // The three steps of HTS_Engine_synthesize_from_strings, the silences
  // cut short between the first (durations) and the others.
  bool made = HTS_Engine_generate_state_sequence_from_strings(
      &engine_, lines.data(), lines.size());
  SynthesisRun run;
  run.engine = &engine_;
  run.sink = &sink;
  const auto closingKept = static_cast<std::size_t>(
      kTextClosingKeptSeconds * static_cast<double>(sampleRate_));
  if (made) {
    if (IsSilenceLabel(labels.front())) {
      ShortenLabel(engine_, 0);
      if (place.opensText) {
        const std::size_t opening =
            HTS_Engine_get_nstate(&engine_) * HTS_Engine_get_fperiod(&engine_);
        const auto kept = static_cast<std::size_t>(
            kTextOpeningKeptSeconds * static_cast<double>(sampleRate_));
        run.skip = opening > kept ? opening - kept : 0;
      }
    }
    if (place.endsText && labels.size() > 1 && IsSilenceLabel(labels.back())) {
      ShortenLabel(engine_, labels.size() - 1);
      const std::size_t closingStart =
          (engine_.sss.total_frame - HTS_Engine_get_nstate(&engine_)) *
          HTS_Engine_get_fperiod(&engine_);
      run.end = closingStart + closingKept;
    }
    run.trimQuietEnd = place.endsText;
    made = HTS_Engine_generate_parameter_sequence(&engine_);
  }
  if (made) {
    t_run = &run;
    made = HTS_Engine_generate_sample_sequence(&engine_) || run.ended;
    t_run = nullptr;
  }
  run.Finish(closingKept);
  // Without the call back, the clause is handed on now, whole.
  if (made && run.delivered == 0) {
    const std::size_t total = HTS_Engine_get_nsamples(&engine_);
    for (std::size_t i = 0; i < total && !run.stopped && !run.ended; ++i) {
      const double sample = HTS_Engine_get_generated_speech(&engine_, i);
      run.Take(Leveled(sample));
    }
    run.Finish(closingKept);
  }
  HTS_Engine_refresh(&engine_);
  return made && !run.stopped;
}
