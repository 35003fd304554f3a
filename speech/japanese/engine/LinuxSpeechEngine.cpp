#include "speech/japanese/engine/LinuxSpeechEngine.h"

#include <algorithm>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include <utf8.h>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/engine/EngineBackend.h"
#include "speech/japanese/engine/LinuxVoice.h"
#include "speech/japanese/engine/LinuxVoiceToken.h"
#include "speech/japanese/reading/ReadingClauses.h"

namespace {

// espeak-ng's own rate, used for a WAV file made while no voice can speak.
constexpr int kFallbackSampleRate = 22050;

void ReportToStandardError(const std::string& message) {
  std::cerr << "talvoro: " << message << '\n';
}

// The HTS voices of `folder`, listed the first time the folder is asked
// for and kept for the rest of the process (as espeak-ng's state is), so
// that each is loaded once and its problems are told once.
std::vector<CatalogVoice> HtsVoicesIn(const std::string& folder,
                                      const VoiceLoader::Report& report) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<CatalogVoice>> listed;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = listed.find(folder);
  if (found == listed.end())
    found = listed.emplace(folder, LoadHtsVoiceCatalog(folder, report)).first;
  return found->second;
}

std::string VoiceFolder(const LinuxEngineOptions& options) {
  return options.voiceFolder.empty() ? TalvoroDataPath("voices").string()
                                     : options.voiceFolder;
}

// The voices an engine made with `options` offers; nothing is loaded yet.
std::shared_ptr<VoiceSet> EngineVoices(const LinuxEngineOptions& options) {
  const VoiceLoader::Report report =
      options.onVoiceProblem ? options.onVoiceProblem
                             : VoiceLoader::Report(ReportToStandardError);
  return std::make_shared<VoiceSet>(HtsVoicesIn(VoiceFolder(options), report),
                                    report);
}

char16_t FoldAsciiCase(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32)
                                        : unit;
}

// Registry key names, and so category ids, ignore case.
bool IsVoiceCategoryId(const char16_t* id) {
  if (id == nullptr) return false;
  const std::u16string_view given(id);
  const std::u16string_view ours(kLinuxVoiceCategoryId);
  return given.size() == ours.size() &&
         std::equal(given.begin(), given.end(), ours.begin(),
                    [](char16_t a, char16_t b) {
                      return FoldAsciiCase(a) == FoldAsciiCase(b);
                    });
}

bool CarriesAll(const TokenAttributes& token, std::u16string_view wanted) {
  const TokenAttributes list = ParseTokenAttributes(wanted);
  return std::all_of(list.begin(), list.end(), [&](const TokenAttribute& a) {
    return CarriesAttribute(token, a);
  });
}

// `voices` in the order of an enumeration: those carrying `required`,
// ranked by `optional`, the preferred voice first whenever it qualifies.
std::vector<CatalogVoice> OrderForEnumeration(
    const std::vector<CatalogVoice>& voices, const std::u16string& required,
    const std::u16string& optional, const std::string& preferredId) {
  std::vector<TokenAttributes> attributes;
  for (const CatalogVoice& voice : voices)
    attributes.push_back(voice.attributes);
  std::vector<std::size_t> order =
      OrderMatchingTokens(attributes, required, optional);
  const auto preferred =
      std::find_if(order.begin(), order.end(),
                   [&](std::size_t i) { return voices[i].id == preferredId; });
  if (preferred != order.end())
    std::rotate(order.begin(), preferred, preferred + 1);
  std::vector<CatalogVoice> listed;
  for (std::size_t index : order) listed.push_back(voices[index]);
  return listed;
}

// The tokens of one enumeration. Until espeak-ng has been set up, only the
// leading HTS voices that carry every optional attribute are known to lead
// the list (espeak-ng's come after them in catalogue order and cannot rank
// higher); asking for a token past them sets espeak-ng up and orders the
// whole list.
class LinuxTokenEnum final : public EngineTokenEnum {
 public:
  LinuxTokenEnum(std::shared_ptr<EngineBackend> backend,
                 std::u16string required, std::u16string optional)
      : backend_(std::move(backend)),
        required_(std::move(required)),
        optional_(std::move(optional)) {
    bool complete = false;
    voices_ = OrderForEnumeration(backend_->voices->Known(complete), required_,
                                  optional_, backend_->preferredVoice);
    if (complete) return;
    const auto leading = std::find_if(
        voices_.begin(), voices_.end(), [&](const CatalogVoice& v) {
          return v.id != backend_->preferredVoice &&
                 !CarriesAll(v.attributes, optional_);
        });
    voices_.erase(leading, voices_.end());
    partial_ = true;
  }

  std::unique_ptr<EngineToken> Item(std::uint32_t index) override {
    if (index >= voices_.size() && partial_) {
      voices_ = OrderForEnumeration(backend_->voices->All(), required_,
                                    optional_, backend_->preferredVoice);
      partial_ = false;
    }
    if (index >= voices_.size()) return nullptr;
    return std::make_unique<LinuxVoiceToken>(voices_[index]);
  }

 private:
  std::shared_ptr<EngineBackend> backend_;
  const std::u16string required_;
  const std::u16string optional_;
  std::vector<CatalogVoice> voices_;
  bool partial_ = false;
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
    return std::make_unique<LinuxTokenEnum>(backend_, required ? required : u"",
                                            optional ? optional : u"");
  }

 private:
  std::shared_ptr<EngineBackend> backend_;
  bool known_ = false;
};

class LinuxSpeechEngine final : public SpeechEngine {
 public:
  // `defaultVoice`, when given, is the loaded voice the engine starts with
  // (the WAV file's); otherwise the preferred voice, or the first, is
  // loaded when the engine is set up.
  LinuxSpeechEngine(const LinuxEngineOptions& options,
                    std::shared_ptr<VoiceSet> voices, std::string preferred,
                    std::shared_ptr<VoiceSynthesizer> defaultVoice,
                    std::shared_ptr<WavFile> wavFile, int wavSampleRate)
      : options_(options),
        voices_(std::move(voices)),
        preferred_(std::move(preferred)),
        defaultVoice_(std::move(defaultVoice)),
        wavFile_(std::move(wavFile)),
        wavSampleRate_(wavSampleRate) {
    if (options_.setUpInBackground)
      setUp_ = std::thread([this] { static_cast<void>(Backend()); });
  }
  ~LinuxSpeechEngine() override {
    if (setUp_.joinable()) setUp_.join();
  }
  LinuxSpeechEngine(const LinuxSpeechEngine&) = delete;
  LinuxSpeechEngine& operator=(const LinuxSpeechEngine&) = delete;

  EngineResult InitializeThread() override { return ENGINE_OK; }
  void UninitializeThread() override {}

  EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) override {
    std::shared_ptr<EngineBackend> backend = Backend();
    if (!backend) return ENGINE_E_NOT_REGISTERED;
    voice = std::make_unique<LinuxVoice>(std::move(backend));
    return ENGINE_OK;
  }

  std::unique_ptr<EngineTokenCategory> CreateTokenCategory() override {
    std::shared_ptr<EngineBackend> backend = Backend();
    if (!backend) return nullptr;
    return std::make_unique<LinuxTokenCategory>(std::move(backend));
  }

  // Sets the engine up now; false, with `error`, when it cannot speak.
  bool SetUp(std::string& error) {
    if (Backend()) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    error = setUpError_;
    return false;
  }

 private:
  // Set up on first use: the dictionary and the voice that speaks first. A
  // missing dictionary is looked for again next time, so that installing
  // it needs no restart.
  std::shared_ptr<EngineBackend> Backend() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) return backend_;
    // The voice loads while the dictionary opens.
    std::future<std::shared_ptr<VoiceSynthesizer>> loading;
    if (!defaultVoice_) {
      loading = std::async(std::launch::async,
                           [this] { return voices_->Load(preferred_); });
    }
    std::string readerError;
    std::unique_ptr<JapaneseReader> reader =
        JapaneseReader::Create(readerError);
    std::shared_ptr<VoiceSynthesizer> defaultVoice =
        defaultVoice_ ? defaultVoice_ : loading.get();
    if (!defaultVoice) {
      setUpError_ = "no voice: no HTS voice in " + VoiceFolder(options_) +
                    ", and " + voices_->EspeakProblem();
      return nullptr;
    }
    if (!reader) {
      setUpError_ = readerError;
      ReportDataProblem(readerError);  // once, however often it is tried
      return nullptr;
    }
    auto backend = std::make_shared<EngineBackend>();
    backend->options = options_;
    backend->options.volume = std::clamp(options_.volume, 0, 100);
    backend->voices = voices_;
    backend->preferredVoice = preferred_;
    backend->defaultVoice = std::move(defaultVoice);
    backend->wavFile = wavFile_;
    backend->wavSampleRate = wavSampleRate_;
    backend->reader = std::move(reader);
    backend_ = std::move(backend);
    return backend_;
  }

  const LinuxEngineOptions options_;
  const std::shared_ptr<VoiceSet> voices_;
  const std::string preferred_;
  const std::shared_ptr<VoiceSynthesizer> defaultVoice_;
  const std::shared_ptr<WavFile> wavFile_;
  const int wavSampleRate_;
  std::mutex mutex_;  // held while the backend is set up
  std::shared_ptr<EngineBackend> backend_;
  std::string setUpError_;
  std::thread setUp_;  // started once every other member exists
};

}  // namespace

std::unique_ptr<SpeechEngine> CreateLinuxSpeechEngine(
    const LinuxEngineOptions& options, std::string& error) {
  if (options.onDataProblem) SetDataProblemHandler(options.onDataProblem);
  std::shared_ptr<VoiceSet> voices = EngineVoices(options);
  std::string preferred;
  if (!options.preferredVoice.empty()) {
    preferred = voices->Find(options.preferredVoice);
    if (preferred.empty() && !voices->All().empty()) {
      error = "no voice named \"" + options.preferredVoice + "\"";
      return nullptr;
    }
  }
  std::shared_ptr<VoiceSynthesizer> defaultVoice;
  std::shared_ptr<WavFile> wavFile;
  int wavRate = 0;
  if (!options.wavPath.empty()) {
    // The file is written at the rate of the voice that starts.
    defaultVoice = voices->Load(preferred);
    wavRate = defaultVoice ? defaultVoice->SampleRate() : kFallbackSampleRate;
    wavFile = WavFile::Create(options.wavPath, wavRate, error);
    if (!wavFile) return nullptr;
  }
  return std::make_unique<LinuxSpeechEngine>(
      options, std::move(voices), std::move(preferred), std::move(defaultVoice),
      std::move(wavFile), wavRate);
}

bool SetUpLinuxSpeechEngine(SpeechEngine& engine, std::string& error) {
  auto* ours = dynamic_cast<LinuxSpeechEngine*>(&engine);
  if (ours == nullptr) {
    error = "not the Linux speech engine";
    return false;
  }
  return ours->SetUp(error);
}

bool CheckLinuxSpeech(std::string& error) {
  std::string ignored;
  auto engine = CreateLinuxSpeechEngine(LinuxEngineOptions{}, ignored);
  return engine && SetUpLinuxSpeechEngine(*engine, error);
}

std::vector<LinuxVoiceDescription> ListLinuxVoices() {
  const std::shared_ptr<VoiceSet> set = EngineVoices(LinuxEngineOptions{});
  // Each voice is loaded, so that one that cannot speak is told and left
  // out of the list.
  for (const CatalogVoice& voice : set->All()) set->Load(voice.id);
  std::vector<LinuxVoiceDescription> voices;
  for (const CatalogVoice& voice : set->All()) {
    voices.push_back(
        {voice.id, utf8::utf16to8(FormatTokenAttributes(voice.attributes))});
  }
  return voices;
}

bool LinuxVoiceExists(const std::string& name) {
  return !EngineVoices(LinuxEngineOptions{})->Find(name).empty();
}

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
