/*
 * Loads the voices and builds the speech engine around them. CreateLinuxSpeechEngine loads them at
 * once when it must check a voice name or settle a WAV file's rate, and otherwise on another
 * thread; either way the engine gets a shared future. On first use the engine joins the voices and
 * a JapaneseReader into one EngineBackend, which the voices and token categories it hands out
 * share. The free functions at the end answer questions about voices and readings without an
 * engine.
 */
#include "speech/linux/engine/LinuxSpeechEngine.h"

#include <algorithm>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include <utf8.h>

#include "speech/linux/data/DataDirectory.h"
#include "speech/linux/data/DataFileCheck.h"
#include "speech/linux/engine/EngineBackend.h"
#include "speech/linux/engine/LinuxVoice.h"
#include "speech/linux/engine/LinuxVoiceToken.h"
#include "speech/linux/reading/ReadingClauses.h"
#include "speech/linux/voices/espeak/EspeakSynthesizer.h"
#include "speech/linux/voices/espeak/EspeakVoice.h"

namespace {

// espeak-ng's own rate, used for a WAV file made while no voice can speak.
constexpr int kFallbackSampleRate = 22050;

// The HTS voices of `folder`, loaded the first time the folder is asked
// for and kept for the rest of the process (as espeak-ng's state is), so
// that their problems are told once.
std::vector<CatalogVoice> HtsVoicesIn(
    const std::string& folder,
    const std::function<void(const std::string&)>& onProblem) {
  // The lock is held while a folder loads, so a second caller waits for the first one's result and
  // does not load the folder again.
  static std::mutex mutex;
  static std::map<std::string, std::vector<CatalogVoice>> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = loaded.find(folder);
  if (found == loaded.end()) {
    // Only the caller that sets off the loading has its handler called; a later caller with
    // another handler gets the stored list in silence.
    const auto report = [&](const std::string& message) {
      if (onProblem) {
        onProblem(message);
      } else {
        std::cerr << "talvoro: " << message << '\n';
      }
    };
    // An empty list is stored as well, so voices added to the folder afterwards are not seen until
    // the process restarts.
    found = loaded.emplace(folder, LoadHtsVoiceCatalog(folder, report)).first;
  }
  // Returns a copy, made under the lock, so callers may extend or move from their list without
  // changing the stored one.
  return found->second;
}

std::string VoiceFolder(const LinuxEngineOptions& options) {
  return options.voiceFolder.empty() ? TalvoroDataPath("voices").string()
                                     : options.voiceFolder;
}

// Every voice the engine offers: the HTS voices, then espeak-ng's (none
// when espeak-ng cannot start; `espeakError` then says why).
std::vector<CatalogVoice> EngineVoices(const LinuxEngineOptions& options,
                                       std::string& espeakError) {
  std::vector<CatalogVoice> voices =
      HtsVoicesIn(VoiceFolder(options), options.onVoiceProblem);
  if (EspeakSynthesizer* espeak = EspeakSynthesizer::Instance(espeakError)) {
    for (CatalogVoice voice : espeak->Voices()) {
      voice.synthesizer = std::make_shared<EspeakVoice>(*espeak, voice.id);
      voices.push_back(std::move(voice));
    }
  }
  return voices;
}

std::vector<CatalogVoice> EngineVoices(const LinuxEngineOptions& options) {
  std::string ignored;
  return EngineVoices(options, ignored);
}

char16_t FoldAsciiCase(char16_t unit) {
  // Upper and lower case lie 32 apart in ASCII: 'A' is 65 and 'a' is 97. Other units pass through
  // unchanged.
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32)
                                        : unit;
}

// Registry key names, and so category ids, ignore case.
bool IsVoiceCategoryId(const char16_t* id) {
  if (id == nullptr) return false;
  const std::u16string_view given(id);
  const std::u16string_view ours(kLinuxVoiceCategoryId);
  // The lengths must be compared first, because std::equal reads as many units from `ours` as
  // `given` has.
  return given.size() == ours.size() &&
         std::equal(given.begin(), given.end(), ours.begin(),
                    [](char16_t a, char16_t b) {
                      return FoldAsciiCase(a) == FoldAsciiCase(b);
                    });
}

class LinuxTokenEnum final : public EngineTokenEnum {
 public:
  explicit LinuxTokenEnum(std::vector<CatalogVoice> voices)
      : voices_(std::move(voices)) {}

  std::unique_ptr<EngineToken> Item(std::uint32_t index) override {
    // Null marks the end, so counting up from 0 until null visits each listed voice once.
    if (index >= voices_.size()) return nullptr;
    return std::make_unique<LinuxVoiceToken>(voices_[index]);
  }

 private:
  std::vector<CatalogVoice> voices_;
};

class LinuxTokenCategory final : public EngineTokenCategory {
 public:
  explicit LinuxTokenCategory(std::shared_ptr<EngineBackend> backend)
      : backend_(std::move(backend)) {}

  // The one category exists already, so createIfMissing changes nothing;
  // any other id names a category without tokens.
  void SetId(const char16_t* categoryId, bool) override {
    known_ = IsVoiceCategoryId(categoryId);
  }

  std::unique_ptr<EngineTokenEnum> EnumTokens(
      const char16_t* required, const char16_t* optional) override {
    if (!known_) return nullptr;  // as for a category that was never set
    // Built in the order of backend_->voices, so that the indexes OrderMatchingTokens returns can
    // be used on that list below. A null filter is passed on as an empty string.
    std::vector<TokenAttributes> attributes;
    for (const CatalogVoice& voice : backend_->voices)
      attributes.push_back(voice.attributes);
    std::vector<std::size_t> order = OrderMatchingTokens(
        attributes, required ? required : u"", optional ? optional : u"");
    // The voice chosen by the user goes first whenever it qualifies.
    const auto preferred =
        std::find(order.begin(), order.end(),
                  static_cast<std::size_t>(backend_->preferredVoice));
    // Without a chosen voice preferredVoice is -1, which as a size_t is larger than any index and
    // so is not found. The rotation keeps the others in order: 0, 2, 3 with voice 3 preferred
    // becomes 3, 0, 2.
    if (preferred != order.end())
      std::rotate(order.begin(), preferred, preferred + 1);
    std::vector<CatalogVoice> listed;
    for (std::size_t index : order) listed.push_back(backend_->voices[index]);
    return std::make_unique<LinuxTokenEnum>(std::move(listed));
  }

 private:
  std::shared_ptr<EngineBackend> backend_;
  bool known_ = false;
};

// CreateVoice and CreateTokenCategory both go through Backend(), so whichever is called first pays
// for the set-up, unless the background thread has already done it.
class LinuxSpeechEngine final : public SpeechEngine {
 public:
  // `voices` may still be loading: the engine waits for them when it first
  // needs them.
  LinuxSpeechEngine(const LinuxEngineOptions& options,
                    std::shared_future<std::vector<CatalogVoice>> voices,
                    std::shared_ptr<WavFile> wavFile, int wavSampleRate)
      : options_(options),
        voices_(std::move(voices)),
        wavFile_(std::move(wavFile)),
        wavSampleRate_(wavSampleRate) {
    // The result is dropped, because the thread only does the work early. If it fails, backend_
    // stays empty and the next call tries again.
    if (options_.setUpInBackground)
      setUp_ = std::thread([this] { static_cast<void>(Backend()); });
  }
  ~LinuxSpeechEngine() override {
    // The thread uses this object's members, so it must end before they go. Destroying a
    // std::thread that is still joinable would also terminate the program.
    if (setUp_.joinable()) setUp_.join();
  }
  LinuxSpeechEngine(const LinuxSpeechEngine&) = delete;
  LinuxSpeechEngine& operator=(const LinuxSpeechEngine&) = delete;

  EngineResult InitializeThread() override { return ENGINE_OK; }
  void UninitializeThread() override {}

  EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) override {
    std::shared_ptr<EngineBackend> backend = Backend();
    // Reached both when there is no voice at all and when the reader could not be created.
    if (!backend) return ENGINE_E_NOT_REGISTERED;
    voice = std::make_unique<LinuxVoice>(std::move(backend));
    return ENGINE_OK;
  }

  std::unique_ptr<EngineTokenCategory> CreateTokenCategory() override {
    std::shared_ptr<EngineBackend> backend = Backend();
    if (!backend) return nullptr;
    return std::make_unique<LinuxTokenCategory>(std::move(backend));
  }

 private:
  // Set up on first use; a missing dictionary is looked for again next
  // time, so that installing it needs no restart.
  std::shared_ptr<EngineBackend> Backend() {
    // Held through the whole set-up, so a call that arrives meanwhile waits and then gets the
    // finished backend instead of building a second one.
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) return backend_;
    // get() waits until the voices are loaded. Their list is fixed for the life of the engine, so
    // an empty one stays empty, unlike a failed reader, which is tried again.
    if (voices_.get().empty()) return nullptr;
    std::string error;
    std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
    if (!reader) {
      ReportDataProblem(error);  // once, however often it is tried again
      return nullptr;
    }
    // Filled in through a local pointer and stored in backend_ only when complete, so a non-null
    // backend_ is always ready to use.
    auto backend = std::make_shared<EngineBackend>();
    backend->options = options_;
    // A volume of 150 becomes 100 and one of -5 becomes 0.
    backend->options.volume = std::clamp(options_.volume, 0, 100);
    backend->voices = voices_.get();
    // The index refers to backend->voices, so that list must be in place before the search and
    // keep its order afterwards.
    backend->preferredVoice =
        options_.preferredVoice.empty()
            ? -1
            : FindCatalogVoice(backend->voices, options_.preferredVoice);
    backend->wavFile = wavFile_;
    backend->wavSampleRate = wavSampleRate_;
    backend->reader = std::move(reader);
    backend_ = std::move(backend);
    return backend_;
  }

  const LinuxEngineOptions options_;
  const std::shared_future<std::vector<CatalogVoice>> voices_;
  const std::shared_ptr<WavFile> wavFile_;
  const int wavSampleRate_;
  std::mutex mutex_;  // held while the backend is set up
  std::shared_ptr<EngineBackend> backend_;
  std::thread setUp_;  // started once every other member exists
};

}  // namespace

std::unique_ptr<SpeechEngine> CreateLinuxSpeechEngine(
    const LinuxEngineOptions& options, std::string& error) {
  // Set before any loading starts, so that problems found on the way already reach the caller's
  // handler.
  if (options.onDataProblem) SetDataProblemHandler(options.onDataProblem);
  if (options.wavPath.empty() && options.preferredVoice.empty()) {
    // Nothing to decide now: the voices (some 70 ms of checking and loading)
    // load while the program starts.
    std::shared_future<std::vector<CatalogVoice>> voices =
        std::async(std::launch::async, [options] {
          // Works on its own copy of the options, since the caller's may be gone before the
          // loading ends. The last future of a std::async task waits for it when destroyed, so the
          // engine's destruction waits for the loading too.
          return EngineVoices(options);
        }).share();
    return std::make_unique<LinuxSpeechEngine>(options, std::move(voices),
                                               nullptr, 0);
  }
  std::vector<CatalogVoice> voices = EngineVoices(options);
  // The first voice starts unless another is named; -1 means that there is none.
  int starting = voices.empty() ? -1 : 0;
  // With no voices at all a preferred name is not refused here. The engine is still made, and its
  // CreateVoice then answers ENGINE_E_NOT_REGISTERED.
  if (!voices.empty() && !options.preferredVoice.empty()) {
    starting = FindCatalogVoice(voices, options.preferredVoice);
    if (starting < 0) {
      error = "no voice named \"" + options.preferredVoice + "\"";
      return nullptr;
    }
  }
  std::shared_ptr<WavFile> wavFile;
  int wavRate = 0;
  if (!options.wavPath.empty()) {
    // The rate has to be known before the file is created, which is why the voices could not be
    // left to load in the background.
    wavRate = starting >= 0 ? voices[starting].synthesizer->SampleRate()
                            : kFallbackSampleRate;
    wavFile = WavFile::Create(options.wavPath, wavRate, error);
    if (!wavFile) return nullptr;
  }
  // The voices are at hand already, so they are wrapped in a future that is ready at once and the
  // constructor serves both paths.
  std::promise<std::vector<CatalogVoice>> ready;
  ready.set_value(std::move(voices));
  return std::make_unique<LinuxSpeechEngine>(
      options, ready.get_future().share(), std::move(wavFile), wavRate);
}

// Needs both a voice and a working reader. The voices are checked first, so `error` tells of a
// missing dictionary only when some voice was found.
bool CheckLinuxSpeech(std::string& error) {
  std::string espeakError;
  if (EngineVoices(LinuxEngineOptions{}, espeakError).empty()) {
    error = "no voice: no HTS voice in " + VoiceFolder(LinuxEngineOptions{}) +
            ", and " + espeakError;
    return false;
  }
  return JapaneseReader::Create(error) != nullptr;
}

std::vector<LinuxVoiceDescription> ListLinuxVoices() {
  std::vector<LinuxVoiceDescription> voices;
  for (const CatalogVoice& voice : EngineVoices(LinuxEngineOptions{})) {
    voices.push_back(
        {voice.id, utf8::utf16to8(FormatTokenAttributes(voice.attributes))});
  }
  return voices;
}

// Looks in the default voice folder, so a voice found only in a folder given by
// LinuxEngineOptions::voiceFolder does not count.
bool LinuxVoiceExists(const std::string& name) {
  return FindCatalogVoice(EngineVoices(LinuxEngineOptions{}), name) >= 0;
}

// Gives one line of kana for each clause that has a reading; a clause that yields none leaves no
// blank line. When the reader cannot be created `reading` keeps its old contents, because it is
// cleared only afterwards.
bool ReadForSpeech(std::u16string_view text, std::string& reading,
                   std::string& error) {
  std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
  if (!reader) return false;
  reading.clear();
  ForEachReadingClause(text, reader->CutsOf(), [&](std::u16string_view clause) {
    const std::string kana = reader->Read(clause);
    if (!kana.empty()) {
      reading += kana;
      reading += '\n';
    }
    return true;
  });
  return true;
}
