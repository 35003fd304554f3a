// The Speech Platform engine against the real COM machinery of Wine: with
// the runtime absent the voice cannot be created; with the stand-in runtime
// registered the category, the token list and the voice answer as the
// Speech Platform documents.
//
// EngineTest absent | EngineTest standin
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "speech/windows/SapiHeaders.h"
#include "speech/windows/SapiSpeechEngine.h"
#include "speech/windows/SpeechPlatformIds.h"
#include "tests/win32/Check.h"

namespace {

using namespace std::chrono_literals;

constexpr char16_t kCategoryId[] =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices";

// The step through uint32_t keeps a negative result at eight digits where long has 64 bits: -1
// gives 0xFFFFFFFF. With "0x" and the NUL that takes 11 of the 16 chars.
std::string Hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX",
                static_cast<unsigned long>(static_cast<std::uint32_t>(value)));
  return text;
}

VoiceStatus StatusOf(EngineVoice& voice) {
  VoiceStatus status;
  voice.GetStatus(status);
  return status;
}

// Waits (up to `limit`) until the voice reports SPRS_DONE.
bool WaitUntilDone(EngineVoice& voice, std::chrono::milliseconds limit) {
  // The steady clock keeps a change of the system time from stretching or cutting the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (StatusOf(voice).runningState == SPRS_DONE) return true;
    // The state is read again after each wait, so a return from here is not itself taken as the
    // end of speech.
    voice.WaitForChange(50ms);
  }
  // One last look catches a voice that finished during the final wait.
  return StatusOf(voice).runningState == SPRS_DONE;
}

// Compares constants only and creates no object, so it runs in both modes.
void CheckInterfaceIds() {
  Check(speech_platform::IID_ISpVoice == IID_ISpVoice,
        "the voice interface id is the SDK's IID_ISpVoice");
  Check(
      speech_platform::IID_ISpObjectTokenCategory == IID_ISpObjectTokenCategory,
      "the category interface id is the SDK's IID_ISpObjectTokenCategory");
}

void RuntimeAbsent(SpeechEngine& engine) {
  std::unique_ptr<EngineVoice> voice;
  const EngineResult result = engine.CreateVoice(voice);
  Check(result == ENGINE_E_NOT_REGISTERED && voice == nullptr,
        "without the runtime the voice class is not registered", Hex(result));
  Check(engine.CreateTokenCategory() == nullptr,
        "without the runtime there is no token category");
}

void StandInRuntime(SpeechEngine& engine) {
  auto category = engine.CreateTokenCategory();
  if (!Check(category != nullptr, "the token category is created")) return;
  category->SetId(kCategoryId, false);
  // SAPI takes the first string as required attributes and the second as a preference that only
  // affects order. 411 is the hexadecimal language id of Japanese.
  auto list = category->EnumTokens(u"Language=411", u"Gender=Female;");
  if (!Check(list != nullptr, "the category lists the Japanese voices")) return;
  auto first = list->Item(0);
  Check(first != nullptr, "the list's first token exists");
  Check(list->Item(1) != nullptr && list->Item(2) == nullptr,
        "only the two Japanese voices of three match Language=411");

  std::unique_ptr<EngineVoice> voice;
  const EngineResult created = engine.CreateVoice(voice);
  // Any result of 0 or more is a success under the HRESULT convention, so the test is not for 0
  // alone.
  if (!Check(created >= 0 && voice != nullptr, "the voice is created",
             Hex(created))) {
    return;
  }
  voice->SetVolume(100);
  voice->SetRate(0);
  if (first) voice->SetVoice(*first);

  // 10 units at 40 ms: about 0.4 s of speech.
  const EngineResult spoken = voice->Speak(u"<b>0123</b>");
  Check(spoken >= 0, "Speak accepts a text that looks like markup",
        Hex(spoken));
  // Read at once, before the short text can end. The stream number is 1 because this is the
  // voice's first Speak.
  const VoiceStatus speaking = StatusOf(*voice);
  Check(speaking.runningState == SPRS_IS_SPEAKING &&
            speaking.lastStreamQueued == 1,
        "right after Speak the voice is speaking stream 1");
  Check(WaitUntilDone(*voice, 3000ms), "the voice reports done in the end");

  // Pause holds the speech well past its length; Resume lets it finish.
  voice->Speak(u"0123456789");
  voice->Pause();
  // At 40 ms a unit the ten digits last about 400 ms, so an unpaused voice would be done after 700
  // ms.
  std::this_thread::sleep_for(700ms);
  Check(StatusOf(*voice).runningState == SPRS_IS_SPEAKING,
        "a paused voice is still speaking after its text's length");
  voice->Resume();
  Check(WaitUntilDone(*voice, 3000ms), "after Resume the voice finishes");

  // The purge ends a long text at once.
  voice->Speak(std::u16string(500, u'a').c_str());
  std::this_thread::sleep_for(100ms);
  const auto purged = std::chrono::steady_clock::now();
  voice->Purge();
  Check(StatusOf(*voice).runningState == SPRS_DONE,
        "after the purge the voice reports done");
  // The 100 ms cover the status query above as well as the purge.
  Check(std::chrono::steady_clock::now() - purged < 100ms,
        "the purge returns at once");
}

}  // namespace

int main(int argc, char** argv) {
  // Any other argument, or none, selects the checks for an absent runtime.
  const bool standIn = argc > 1 && std::strcmp(argv[1], "standin") == 0;
  auto engine = CreateSapiSpeechEngine();
  const EngineResult initialized = engine->InitializeThread();
  Check(initialized >= 0, "COM initialises on this thread", Hex(initialized));
  CheckInterfaceIds();
  if (standIn) {
    // The voice, category and tokens are locals of this function, so they are released before
    // UninitializeThread ends COM on the thread.
    StandInRuntime(*engine);
  } else {
    RuntimeAbsent(*engine);
  }
  engine->UninitializeThread();
  return CheckSummary();
}
