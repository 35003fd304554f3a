#include "speech/linux/voices/espeak/EspeakSynthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>
#include <signal.h>
#include <sonic.h>

#include <filesystem>
#include <memory>
#include <mutex>

namespace {

// Guards every espeak-ng call and the state below.
std::mutex g_espeakMutex;

// Length of the pieces espeak hands to the callback: short, so that the
// first audio leaves while the rest of the clause is still being made.
constexpr int kCallbackBufferMs = 20;

struct SynthesisRun {
  std::uintptr_t id = 0;
  const SampleSink* sink = nullptr;
  sonicStream stretch = nullptr;  // null: no time stretch
  bool stopped = false;
};

// The synthesis under way and the number of the last one begun, which
// each passes to espeak-ng as its user data; both under g_espeakMutex.
SynthesisRun* g_currentRun = nullptr;
std::uintptr_t g_lastRunId = 0;

bool DeliverStretched(SynthesisRun& run, short* samples, int count) {
  if (count > 0 && !sonicWriteShortToStream(run.stretch, samples, count))
    return false;
  if (count == 0) sonicFlushStream(run.stretch);
  short buffer[2048];
  int got;
  while ((got = sonicReadShortFromStream(run.stretch, buffer, 2048)) > 0) {
    if (!(*run.sink)(buffer, static_cast<std::size_t>(got))) return false;
  }
  return true;
}

int SynthCallback(short* samples, int count, espeak_EVENT* events) {
  const auto id =
      reinterpret_cast<std::uintptr_t>(events ? events->user_data : nullptr);
  SynthesisRun* run = g_currentRun;
  if (run == nullptr || run->stopped) return 1;
  if (id != run->id) return 0;  // left from an earlier synthesis: dropped
  // samples == null marks the end of the text.
  bool go_on = true;
  if (run->stretch != nullptr) {
    go_on = DeliverStretched(*run, samples, samples ? count : 0);
  } else if (samples != nullptr && count > 0) {
    go_on = (*run->sink)(samples, static_cast<std::size_t>(count));
  }
  if (!go_on) run->stopped = true;
  return go_on ? 0 : 1;
}

espeak_ERROR RunSynthesis(const char* text, std::size_t size,
                          SynthesisRun& run) {
  run.id = ++g_lastRunId;
  g_currentRun = &run;
  // Neither espeakSSML nor espeakPHONEMES: the text is plain text.
  const espeak_ERROR result = espeak_Synth(
      text, size, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE,
      nullptr, reinterpret_cast<void*>(run.id));
  g_currentRun = nullptr;
  return result;
}

// A synthesis stopped half-way leaves sound in espeak-ng that would open
// the next text as a faint buzz (espeak_Cancel does not clear it); a full
// stop synthesised and thrown away takes it.
void FlushStoppedSynthesis() {
  const SampleSink discard = [](const std::int16_t*, std::size_t) {
    return true;
  };
  SynthesisRun run{0, &discard, nullptr, false};
  static const char kFullStop[] = "。";
  RunSynthesis(kFullStop, sizeof kFullStop, run);
}

// Blocks every signal on the calling thread while it lives. espeak-ng
// starts a thread of its own while it sets up; it inherits the mask, so
// that the process's signals go to the threads that expect them.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

struct SonicDeleter {
  void operator()(sonicStream stream) const { sonicDestroyStream(stream); }
};

}  // namespace

// espeak-ng makes an audio device of its own (pcaudiolib's) while it sets up
// its output, whatever the output mode, and making it connects to the audio
// server: one that hangs holds the set-up for libpulse's 30 s timeout. This
// program plays espeak-ng's samples itself, so it defines the device maker
// itself (the dynamic linker takes the program's definition before
// pcaudiolib's) and gives espeak-ng no device, as on a machine without
// audio: it then only synthesises.
extern "C" struct audio_object* create_audio_device_object(const char*,
                                                           const char*,
                                                           const char*) {
  return nullptr;
}

EspeakSynthesizer* EspeakSynthesizer::Instance(std::string& error) {
  static std::once_flag once;
  static EspeakSynthesizer* instance = nullptr;
  static std::string setUpError;
  std::call_once(once, [] {
    std::lock_guard<std::mutex> lock(g_espeakMutex);
    std::unique_ptr<EspeakSynthesizer> candidate(new EspeakSynthesizer());
    // Kept until the process ends, as espeak-ng's own state is.
    if (candidate->SetUp(setUpError)) instance = candidate.release();
  });
  if (instance == nullptr) error = setUpError;
  return instance;
}

bool EspeakSynthesizer::SetUp(std::string& error) {
  espeak_ng_STATUS status;
  {
    const SignalsBlocked blocked;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    // Synchronous: the samples come to SynthCallback on the calling thread;
    // without ENOUTPUT_MODE_SPEAK_AUDIO espeak-ng plays nothing itself.
    if (status == ENS_OK)
      status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS,
                                          kCallbackBufferMs, nullptr);
  }
  const char* dataPath = nullptr;
  espeak_Info(&dataPath);
  const std::string where = dataPath ? dataPath : "(unknown)";
  sampleRate_ = status == ENS_OK ? espeak_ng_GetSampleRate() : 0;
  if (sampleRate_ <= 0) {
    error = "espeak-ng could not start: its data is missing in " + where;
    return false;
  }
  if (espeak_SetVoiceByName("ja") != EE_OK) {
    error = "espeak-ng has no Japanese voice in " + where;
    return false;
  }
  currentVoice_ = "ja";
  espeak_SetSynthCallback(SynthCallback);

  espeak_VOICE japanese{};
  japanese.languages = "ja";
  std::vector<EspeakVoiceEntry> entries;
  for (const espeak_VOICE** v = espeak_ListVoices(&japanese); v && *v; ++v) {
    // `languages` is a list of (priority byte, NUL-terminated name).
    entries.push_back({(*v)->identifier ? (*v)->identifier : "",
                       (*v)->languages ? (*v)->languages + 1 : "",
                       static_cast<int>((*v)->gender)});
  }
  voices_ = std::move(entries);
  dataPath_ = where;
  return true;
}

bool EspeakSynthesizer::HasVariant(const std::string& name) const {
  std::error_code ignored;
  return std::filesystem::is_regular_file(
      std::filesystem::path(dataPath_) / "voices" / "!v" / name, ignored);
}

bool EspeakSynthesizer::Synthesize(std::string_view text,
                                   const std::string& voiceName,
                                   EspeakSpeed speed, const SampleSink& sink) {
  std::lock_guard<std::mutex> lock(g_espeakMutex);
  if (voiceName != currentVoice_) {
    if (espeak_SetVoiceByName(voiceName.c_str()) != EE_OK) return false;
    currentVoice_ = voiceName;
  }
  espeak_SetParameter(espeakRATE, speed.wordsPerMinute, 0);

  std::unique_ptr<std::remove_pointer_t<sonicStream>, SonicDeleter> stretch;
  if (speed.timeScale != 1.0) {
    stretch.reset(sonicCreateStream(sampleRate_, 1));
    if (!stretch) return false;
    sonicSetSpeed(stretch.get(), static_cast<float>(speed.timeScale));
  }
  SynthesisRun run{0, &sink, stretch.get(), false};
  const std::string terminated(text);
  const espeak_ERROR result =
      RunSynthesis(terminated.c_str(), terminated.size() + 1, run);
  if (run.stopped) FlushStoppedSynthesis();
  return result == EE_OK && !run.stopped;
}
