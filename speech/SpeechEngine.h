// The speech-engine interface: the few calls that voice control makes on a
// text-to-speech runtime, shaped after the Speech Platform's own
// (ISpVoice, ISpObjectTokenCategory, IEnumSpObjectTokens, ISpObjectToken).
//
// Three implementations exist: COM over the Speech Platform 11 runtime on
// Windows, our own Japanese engine on Linux, and a scriptable fake for the
// tests. Each object is released by destroying it (unique_ptr), which maps to
// IUnknown::Release on COM.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

// HRESULT-like result: negative means failure.
using EngineResult = std::int32_t;

constexpr EngineResult ENGINE_OK = 0;
constexpr EngineResult ENGINE_E_FAIL = static_cast<EngineResult>(0x80004005u);
constexpr EngineResult ENGINE_E_NOT_REGISTERED =
    static_cast<EngineResult>(0x80040154u);  // REGDB_E_CLASSNOTREG

// Running states of SPVOICESTATUS::dwRunningState.
constexpr std::uint32_t SPRS_DONE = 1;
constexpr std::uint32_t SPRS_IS_SPEAKING = 2;

// The part of SPVOICESTATUS that voice control reads.
struct VoiceStatus {
  std::uint32_t runningState = 0;
  std::uint32_t lastStreamQueued = 0;
};

class EngineToken {
 public:
  virtual ~EngineToken() = default;
};

class EngineTokenEnum {
 public:
  virtual ~EngineTokenEnum() = default;
  // The token at `index`, or null when the list is shorter.
  virtual std::unique_ptr<EngineToken> Item(std::uint32_t index) = 0;
};

class EngineTokenCategory {
 public:
  virtual ~EngineTokenCategory() = default;
  virtual void SetId(const char16_t* categoryId, bool createIfMissing) = 0;
  // Tokens carrying every attribute of `required` ("Name=Value;..."), those
  // that also carry the `optional` ones first. Null when there is no list.
  virtual std::unique_ptr<EngineTokenEnum> EnumTokens(
      const char16_t* required, const char16_t* optional) = 0;
};

class EngineVoice {
 public:
  virtual ~EngineVoice() = default;
  virtual void SetVolume(std::uint16_t volume) = 0;
  virtual void SetRate(std::int32_t rate) = 0;
  // `token` comes from this engine's own category.
  virtual void SetVoice(EngineToken& token) = 0;
  // Queues `text` (NUL-terminated) and returns at once. The text is plain
  // text: markup in it is never interpreted. Negative when refused.
  virtual EngineResult Speak(const char16_t* text) = 0;
  // Fills `status`; false when the call failed and `status` is not filled.
  virtual bool GetStatus(VoiceStatus& status) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Drops the speech in progress and everything queued; the voice then
  // reports SPRS_DONE.
  virtual void Purge() = 0;
  // Blocks until the voice's state may have changed (for instance it has
  // finished) or `timeout` has passed, whichever comes first. Lets the
  // caller wait without a busy poll; it may return early.
  virtual void WaitForChange(std::chrono::milliseconds timeout) = 0;
};

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // Per-thread set-up and tear-down (CoInitialize / CoUninitialize on
  // Windows). UninitializeThread is called only after a non-negative
  // InitializeThread.
  virtual EngineResult InitializeThread() = 0;
  virtual void UninitializeThread() = 0;
  // Negative result: no voice object.
  virtual EngineResult CreateVoice(std::unique_ptr<EngineVoice>& voice) = 0;
  // Null: no voice can be chosen.
  virtual std::unique_ptr<EngineTokenCategory> CreateTokenCategory() = 0;
};
