#include "ui/win32/ProgramHooks.h"

#include <windows.h>

#include <functional>
#include <string>

#include "speech/SpeechEngineChoice.h"
#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/windows/SapiSpeechEngine.h"
#include "substitution/SubstitutionFile.h"
#include "ui/win32/MainWindowState.h"
#include "ui/win32/OwnSpeechEngine.h"
#include "ui/win32/Utf16.h"

namespace {

// The worker asks the window for the SpeedBox text; the window system has
// the user-interface thread answer, so no lock may be held meanwhile.
std::u16string ReadSpeedBox() {
  wchar_t buffer[10] = {};
  GetWindowTextW(SpeedBox(), buffer, 10);
  return std::u16string(AsUtf16(buffer));
}

DWORD WINAPI RunWorkerBody(LPVOID parameter) {
  auto* body = static_cast<std::function<void()>*>(parameter);
  (*body)();
  delete body;
  return 0;
}

// A detached thread: its handle is closed at once and nobody waits for it.
// Returns 0, or GetLastError's code when no thread could be created.
std::uint32_t StartWorkerThread(std::function<void()> body) {
  auto* owned = new std::function<void()>(std::move(body));
  const HANDLE thread =
      CreateThread(nullptr, 0, RunWorkerBody, owned, 0, nullptr);
  if (thread == nullptr) {
    const DWORD error = GetLastError();
    delete owned;
    return error;
  }
  CloseHandle(thread);
  return 0;
}

void ShowSubstitutionMessage(std::u16string_view message) {
  MessageBoxW(nullptr, WideCopy(message).c_str(), nullptr, MB_OK);
}

}  // namespace

void InstallWindowsHooks() {
  // The Speech Platform runtime when it offers a Japanese voice, otherwise
  // Talvoro's own engine, chosen and set up off the window's thread. Never
  // destroyed: a worker still speaking when the process ends keeps using
  // them.
  static SpeechEngine* const runtime = CreateSapiSpeechEngine().release();
  static SpeechEngine* const engine =
      new SpeechEngineChoice(*runtime, MakeOwnSpeechEngine);
  InstallSpeechEngine(engine);
  InstallSpeedTextSource(ReadSpeedBox);
  InstallThreadStarter(StartWorkerThread);
  SetSubstitutionMessageNotifier(ShowSubstitutionMessage);
}
