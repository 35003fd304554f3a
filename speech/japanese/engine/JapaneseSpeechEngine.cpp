#include "speech/japanese/engine/JapaneseSpeechEngine.h"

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
#include "speech/japanese/engine/JapaneseVoice.h"
#include "speech/japanese/engine/JapaneseVoiceToken.h"
#include "speech/japanese/reading/ReadingClauses.h"

namespace {

// espeak-ng's own rate, used for a file made while no voice can speak.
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
    found =
        listed
            .emplace(folder, LoadHtsVoiceCatalog(PathFromUtf8(folder), report))
            .first;
  return found->second;
}

std::string VoiceFolder(const JapaneseEngineOptions& options) {
  return options.voiceFolder.empty() ? Utf8Path(TalvoroDataPath("voices"))
                                     : options.voiceFolder;
}

// The voices an engine made with `options` offers; nothing is loaded yet.
std::shared_ptr<VoiceSet> EngineVoices(const JapaneseEngineOptions& options) {
  const VoiceLoader::Report report =
      options.onVoiceProblem ? options.onVoiceProblem
                             : VoiceLoader::Report(ReportToStandardError);
  return std::make_shared<VoiceSet>(HtsVoicesIn(VoiceFolder(options), report),
                                    options.platform.moreVoices, report);
}

char16_t FoldAsciiCase(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32)
                                        : unit;
}

// Registry key names, and so category ids, ignore case.
bool IsVoiceCategoryId(const char16_t* id) {
  if (id == nullptr) return false;
  const std::u16string_view given(id);
  const std::u16string_view ours(kJapaneseVoiceCategoryId);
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

// The tokens of one enumeration. Until the platform's voices have been
// asked for, only the leading HTS voices that carry every optional
// attribute are known to lead the list (the platform's come after them in
// catalogue order and cannot rank higher); asking for a token past them
// asks for the platform's voices and orders the whole list.
class JapaneseTokenEnum final : public EngineTokenEnum {
 public:
  JapaneseTokenEnum(std::shared_ptr<EngineBackend> backend,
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
    return std::make_unique<JapaneseVoiceToken>(voices_[index]);
  }

 private:
  std::shared_ptr<EngineBackend> backend_;
  const std::u16string required_;
  const std::u16string optional_;
  std::vector<CatalogVoice> voices_;
  bool partial_ = false;
};

class JapaneseTokenCategory final : public EngineTokenCategory {
 public:
  explicit JapaneseTokenCategory(std::shared_ptr<EngineBackend> backend)
      : backend_(std::move(backend)) {}

  // The one category exists already, so createIfMissing changes nothing;
  // any other id names a category without tokens.
  void SetId(const char16_t* categoryId, bool) override {
    known_ = IsVoiceCategoryId(categoryId);
  }

  std::unique_ptr<EngineTokenEnum> EnumTokens(
      const char16_t* required, const char16_t* optional) override {
    if (!known_) return nullptr;  // as for a category that was never set
    return std::make_unique<JapaneseTokenEnum>(
        backend_, required ? required : u"", optional ? optional : u"");
  }

 private:
  std::shared_ptr<EngineBackend> backend_;
  bool known_ = false;
};

class JapaneseSpeechEngine final : public SpeechEngine {
 public:
  // `defaultVoice`, when given, is the loaded voice the engine starts with
  // (the output file's); otherwise the preferred voice, or the first, is
  // loaded when the engine is set up.
  JapaneseSpeechEngine(const JapaneseEngineOptions& options,
                       std::shared_ptr<VoiceSet> voices, std::string preferred,
                       std::shared_ptr<VoiceSynthesizer> defaultVoice,
                       PlayerMaker filePlayers, int fileSampleRate)
      : options_(options),
        voices_(std::move(voices)),
        preferred_(std::move(preferred)),
        defaultVoice_(std::move(defaultVoice)),
        filePlayers_(std::move(filePlayers)),
        fileSampleRate_(fileSampleRate) {
    if (options_.setUpInBackground)
      setUp_ = std::thread([this] { static_cast<void>(Backend()); });
  }
  ~JapaneseSpeechEngine() override {
    if (setUp_.joinable()) setUp_.join();
  }
  JapaneseSpeechEngine(const JapaneseSpeechEngine&) = delete;
  JapaneseSpeechEngine& operator=(const JapaneseSpeechEngine&) = delete;

  EngineResult InitializeThread() override { return ENGINE_OK; }
  void UninitializeThread() override {}

  EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) override {
    std::shared_ptr<EngineBackend> backend = Backend();
    if (!backend) return ENGINE_E_NOT_REGISTERED;
    // Nowhere to play: a voice would never finish a text.
    if (!backend->filePlayers && !backend->options.platform.makePlayer)
      return ENGINE_E_NOT_REGISTERED;
    voice = std::make_unique<JapaneseVoice>(std::move(backend));
    return ENGINE_OK;
  }

  std::unique_ptr<EngineTokenCategory> CreateTokenCategory() override {
    std::shared_ptr<EngineBackend> backend = Backend();
    if (!backend) return nullptr;
    return std::make_unique<JapaneseTokenCategory>(std::move(backend));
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
      const std::string more = voices_->MoreVoicesProblem();
      setUpError_ = "no voice: no HTS voice in " + VoiceFolder(options_) +
                    (more.empty() ? "" : ", and " + more);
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
    backend->filePlayers = filePlayers_;
    backend->fileSampleRate = fileSampleRate_;
    backend->reader = std::move(reader);
    backend_ = std::move(backend);
    return backend_;
  }

  const JapaneseEngineOptions options_;
  const std::shared_ptr<VoiceSet> voices_;
  const std::string preferred_;
  const std::shared_ptr<VoiceSynthesizer> defaultVoice_;
  const PlayerMaker filePlayers_;
  const int fileSampleRate_;
  std::mutex mutex_;  // held while the backend is set up
  std::shared_ptr<EngineBackend> backend_;
  std::string setUpError_;
  std::thread setUp_;  // started once every other member exists
};

}  // namespace

std::unique_ptr<SpeechEngine> CreateJapaneseSpeechEngine(
    const JapaneseEngineOptions& options, std::string& error) {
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
  PlayerMaker filePlayers;
  int fileRate = 0;
  if (options.platform.openFile) {
    // The file is written at the rate of the voice that starts.
    defaultVoice = voices->Load(preferred);
    fileRate = defaultVoice ? defaultVoice->SampleRate() : kFallbackSampleRate;
    filePlayers = options.platform.openFile(fileRate, error);
    if (!filePlayers) return nullptr;
  }
  return std::make_unique<JapaneseSpeechEngine>(
      options, std::move(voices), std::move(preferred), std::move(defaultVoice),
      std::move(filePlayers), fileRate);
}

bool SetUpJapaneseSpeechEngine(SpeechEngine& engine, std::string& error) {
  auto* ours = dynamic_cast<JapaneseSpeechEngine*>(&engine);
  if (ours == nullptr) {
    error = "not the Japanese speech engine";
    return false;
  }
  return ours->SetUp(error);
}

namespace {

// Options with nothing but `platform`'s voices, for the questions below.
JapaneseEngineOptions VoicesOf(const EnginePlatform& platform) {
  JapaneseEngineOptions options;
  options.platform.moreVoices = platform.moreVoices;
  return options;
}

}  // namespace

bool CheckJapaneseSpeech(const EnginePlatform& platform, std::string& error) {
  std::string ignored;
  auto engine = CreateJapaneseSpeechEngine(VoicesOf(platform), ignored);
  return engine && SetUpJapaneseSpeechEngine(*engine, error);
}

std::vector<JapaneseVoiceDescription> ListJapaneseVoices(
    const EnginePlatform& platform) {
  const std::shared_ptr<VoiceSet> set = EngineVoices(VoicesOf(platform));
  // Each voice is loaded, so that one that cannot speak is told and left
  // out of the list.
  for (const CatalogVoice& voice : set->All()) set->Load(voice.id);
  std::vector<JapaneseVoiceDescription> voices;
  for (const CatalogVoice& voice : set->All()) {
    voices.push_back(
        {voice.id, utf8::utf16to8(FormatTokenAttributes(voice.attributes))});
  }
  return voices;
}

bool JapaneseVoiceExists(const EnginePlatform& platform,
                         const std::string& name) {
  return !EngineVoices(VoicesOf(platform))->Find(name).empty();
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
