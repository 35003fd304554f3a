/*
 * The first call to set a shared flag builds the text and leaves the message box to a detached
 * thread.
 */
#include "ui/win32/SpeechProblemNotice.h"

#include <utf8.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "ui/win32/Utf16.h"

namespace {

std::atomic<bool> g_noticed{false};

}  // namespace

void NoticeSpeechProblem(std::u16string_view sentence,
                         const std::string& reason) {
  // Testing and setting in one atomic step lets just one of several simultaneous callers through.
  if (g_noticed.exchange(true)) return;
  std::wstring text = WideCopy(sentence);
  if (!reason.empty())
    text +=
        L"\r\n\r\n" + WideCopy(utf8::utf8to16(utf8::replace_invalid(reason)));
  std::thread([text = std::move(text)] {
    MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK | MB_SETFOREGROUND);
  }).detach();
}
