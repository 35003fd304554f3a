#include "speech/linux/engine/LinuxSpeechEngine.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include <utf8.h>

#include "speech/linux/engine/EngineBackend.h"
#include "speech/linux/engine/LinuxVoice.h"
#include "speech/linux/engine/LinuxVoiceToken.h"
#include "speech/linux/reading/ReadingClauses.h"

namespace {

// espeak-ng's own rate, used for a WAV file made while espeak-ng is missing.
constexpr int kFallbackSampleRate = 22050;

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

class LinuxTokenEnum final : public EngineTokenEnum {
 public:
  explicit LinuxTokenEnum(std::vector<CatalogVoice> voices)
      : voices_(std::move(voices)) {}

  std::unique_ptr<EngineToken> Item(std::uint32_t index) override {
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
    std::vector<TokenAttributes> attributes;
    for (const CatalogVoice& voice : backend_->voices)
      attributes.push_back(voice.attributes);
    std::vector<std::size_t> order = OrderMatchingTokens(
        attributes, required ? required : u"", optional ? optional : u"");
    // The voice chosen by the user goes first whenever it qualifies.
    const auto preferred =
        std::find(order.begin(), order.end(),
                  static_cast<std::size_t>(backend_->preferredVoice));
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

class LinuxSpeechEngine final : public SpeechEngine {
 public:
  LinuxSpeechEngine(const LinuxEngineOptions& options,
                    std::shared_ptr<WavFile> wavFile)
      : options_(options), wavFile_(std::move(wavFile)) {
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

 private:
  // Set up on first use; a missing dictionary is looked for again next
  // time, so that installing it needs no restart.
  std::shared_ptr<EngineBackend> Backend() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) return backend_;
    std::string error;
    EspeakSynthesizer* synthesizer = EspeakSynthesizer::Instance(error);
    if (synthesizer == nullptr) return nullptr;
    std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
    if (!reader) return nullptr;
    auto backend = std::make_shared<EngineBackend>();
    backend->options = options_;
    backend->options.volume = std::clamp(options_.volume, 0, 100);
    backend->synthesizer = synthesizer;
    backend->voices = synthesizer->Voices();
    backend->preferredVoice =
        options_.preferredVoice.empty()
            ? -1
            : FindCatalogVoice(backend->voices, options_.preferredVoice);
    backend->wavFile = wavFile_;
    backend->reader = std::move(reader);
    backend_ = std::move(backend);
    return backend_;
  }

  const LinuxEngineOptions options_;
  const std::shared_ptr<WavFile> wavFile_;
  std::mutex mutex_;  // held while the backend is set up
  std::shared_ptr<EngineBackend> backend_;
  std::thread setUp_;  // started once every other member exists
};

}  // namespace

std::unique_ptr<SpeechEngine> CreateLinuxSpeechEngine(
    const LinuxEngineOptions& options, std::string& error) {
  std::string unavailable;
  EspeakSynthesizer* synthesizer = nullptr;
  if (!options.preferredVoice.empty() || !options.wavPath.empty())
    synthesizer = EspeakSynthesizer::Instance(unavailable);
  if (synthesizer != nullptr && !options.preferredVoice.empty() &&
      FindCatalogVoice(synthesizer->Voices(), options.preferredVoice) < 0) {
    error = "no voice named \"" + options.preferredVoice + "\"";
    return nullptr;
  }
  std::shared_ptr<WavFile> wavFile;
  if (!options.wavPath.empty()) {
    const int rate =
        synthesizer ? synthesizer->SampleRate() : kFallbackSampleRate;
    wavFile = WavFile::Create(options.wavPath, rate, error);
    if (!wavFile) return nullptr;
  }
  return std::make_unique<LinuxSpeechEngine>(options, std::move(wavFile));
}

bool CheckLinuxSpeech(std::string& error) {
  if (EspeakSynthesizer::Instance(error) == nullptr) return false;
  return JapaneseReader::Create(error) != nullptr;
}

std::vector<LinuxVoiceDescription> ListLinuxVoices() {
  std::string error;
  const EspeakSynthesizer* synthesizer = EspeakSynthesizer::Instance(error);
  std::vector<LinuxVoiceDescription> voices;
  if (synthesizer == nullptr) return voices;
  for (const CatalogVoice& voice : synthesizer->Voices()) {
    voices.push_back({voice.espeakName,
                      utf8::utf16to8(FormatTokenAttributes(voice.attributes))});
  }
  return voices;
}

bool LinuxVoiceExists(const std::string& name) {
  std::string error;
  const EspeakSynthesizer* synthesizer = EspeakSynthesizer::Instance(error);
  return synthesizer != nullptr &&
         FindCatalogVoice(synthesizer->Voices(), name) >= 0;
}

bool ReadForSpeech(std::u16string_view text, std::string& reading,
                   std::string& error) {
  std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
  if (!reader) return false;
  reading.clear();
  ForEachReadingClause(text, [&](std::u16string_view clause) {
    const std::string kana = reader->Read(clause);
    if (!kana.empty()) {
      reading += kana;
      reading += '\n';
    }
    return true;
  });
  return true;
}
