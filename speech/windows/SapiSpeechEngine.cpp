/*
 * Implements the engine interfaces on the Speech Platform's COM objects. The engine creates voices
 * and token categories; a category yields a token list, the list yields tokens, and a token is
 * handed back to a voice to select it. Each wrapper owns one COM reference through ComRef, so
 * destroying the wrapper releases the object. A thread must call InitializeThread before it
 * creates anything and let go of its objects before UninitializeThread.
 */
#include "speech/windows/SapiSpeechEngine.h"

#include <memory>

#include "speech/windows/ComRef.h"
#include "speech/windows/SapiHeaders.h"
#include "speech/windows/SpeechPlatformIds.h"

// The in-process server (1), in-process handler (2), local server (4) and remote server (0x10)
// bits together.
static_assert(CLSCTX_ALL == 0x17);

namespace {

// Windows' wchar_t is UTF-16 like the core's char16_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
const wchar_t* Wide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}

class SapiToken final : public EngineToken {
 public:
  explicit SapiToken(ComRef<ISpObjectToken> token) : token_(std::move(token)) {}
  // Lends the pointer without adding a reference, so it is good only while this token lives.
  ISpObjectToken* Get() const { return token_.Get(); }

 private:
  ComRef<ISpObjectToken> token_;
};

class SapiTokenEnum final : public EngineTokenEnum {
 public:
  explicit SapiTokenEnum(ComRef<IEnumSpObjectTokens> list)
      : list_(std::move(list)) {}

  // An index past the end leaves the pointer null, so the pointer is tested rather than the call's
  // result.
  std::unique_ptr<EngineToken> Item(std::uint32_t index) override {
    ComRef<ISpObjectToken> token;
    list_->Item(index, token.Put());
    if (!token) return nullptr;
    return std::make_unique<SapiToken>(std::move(token));
  }

 private:
  ComRef<IEnumSpObjectTokens> list_;
};

class SapiTokenCategory final : public EngineTokenCategory {
 public:
  explicit SapiTokenCategory(ComRef<ISpObjectTokenCategory> category)
      : category_(std::move(category)) {}

  void SetId(const char16_t* categoryId, bool createIfMissing) override {
    category_->SetId(Wide(categoryId), createIfMissing ? TRUE : FALSE);
  }

  std::unique_ptr<EngineTokenEnum> EnumTokens(
      const char16_t* required, const char16_t* optional) override {
    ComRef<IEnumSpObjectTokens> list;
    category_->EnumTokens(Wide(required), Wide(optional), list.Put());
    if (!list) return nullptr;
    return std::make_unique<SapiTokenEnum>(std::move(list));
  }

 private:
  ComRef<ISpObjectTokenCategory> category_;
};

class SapiVoice final : public EngineVoice {
 public:
  explicit SapiVoice(ComRef<ISpVoice> voice) : voice_(std::move(voice)) {}

  void SetVolume(std::uint16_t volume) override { voice_->SetVolume(volume); }
  void SetRate(std::int32_t rate) override { voice_->SetRate(rate); }
  void SetVoice(EngineToken& token) override {
    // A token of another engine's class is ignored, and the voice keeps its current selection.
    if (auto* ours = dynamic_cast<SapiToken*>(&token)) {
      voice_->SetVoice(ours->Get());
    }
  }
  // Plain text: SPF_IS_NOT_XML keeps the runtime from taking a text that
  // starts with '<' for markup.
  EngineResult Speak(const char16_t* text) override {
    // SPF_ASYNC makes the call return before the text has been spoken, so the caller learns of the
    // end through GetStatus.
    return voice_->Speak(Wide(text), SPF_ASYNC | SPF_IS_NOT_XML, nullptr);
  }
  bool GetStatus(VoiceStatus& status) override {
    // Filled locally first, so a failed call leaves the caller's record unchanged.
    SPVOICESTATUS filled{};
    if (FAILED(voice_->GetStatus(&filled, nullptr))) return false;
    status.runningState = filled.dwRunningState;
    status.lastStreamQueued = filled.ulLastStreamQueued;
    return true;
  }
  void Pause() override { voice_->Pause(); }
  void Resume() override { voice_->Resume(); }
  void Purge() override {
    // A null text with the purge flag says nothing and discards whatever is being spoken or
    // queued.
    voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
  }
  void WaitForChange(std::chrono::milliseconds timeout) override {
    const auto count = timeout.count();
    // Without the clamp a timeout of -1 would turn into 0xFFFFFFFF, which Windows takes as an
    // endless wait.
    voice_->WaitUntilDone(count <= 0 ? 0 : static_cast<ULONG>(count));
  }

 private:
  ComRef<ISpVoice> voice_;
};

class SapiSpeechEngine final : public SpeechEngine {
 public:
  // CoInitialize also succeeds, with S_FALSE, on a thread that is already set up; each success
  // needs its own UninitializeThread, a failure none.
  EngineResult InitializeThread() override { return CoInitialize(nullptr); }
  void UninitializeThread() override { CoUninitialize(); }

  EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) override {
    ComRef<ISpVoice> created;
    const HRESULT result = CoCreateInstance(
        speech_platform::CLSID_SpVoice, nullptr, CLSCTX_ALL,
        speech_platform::IID_ISpVoice, reinterpret_cast<void**>(created.Put()));
    // A success without an object becomes E_POINTER, so `voice` is set exactly when the result is
    // a success.
    if (FAILED(result) || !created) {
      voice.reset();
      return FAILED(result) ? result : E_POINTER;
    }
    voice = std::make_unique<SapiVoice>(std::move(created));
    return result;
  }

  std::unique_ptr<EngineTokenCategory> CreateTokenCategory() override {
    ComRef<ISpObjectTokenCategory> category;
    CoCreateInstance(speech_platform::CLSID_SpObjectTokenCategory, nullptr,
                     CLSCTX_ALL, speech_platform::IID_ISpObjectTokenCategory,
                     reinterpret_cast<void**>(category.Put()));
    if (!category) return nullptr;
    return std::make_unique<SapiTokenCategory>(std::move(category));
  }
};

}  // namespace

std::unique_ptr<SpeechEngine> CreateSapiSpeechEngine() {
  return std::make_unique<SapiSpeechEngine>();
}
