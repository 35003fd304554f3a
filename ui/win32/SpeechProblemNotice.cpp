#include "ui/win32/SpeechProblemNotice.h"

#include <windows.h>

#include <atomic>
#include <thread>

#include "ui/win32/Utf16.h"

namespace {

std::atomic<bool> g_noticed{false};

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
  return wide;
}

}  // namespace

void NoticeSpeechProblem(std::u16string_view sentence,
                         const std::string& reason) {
  if (g_noticed.exchange(true)) return;
  std::wstring text = WideCopy(sentence);
  if (!reason.empty()) text += L"\r\n\r\n" + WideFromUtf8(reason);
  std::thread([text = std::move(text)] {
    MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK | MB_SETFOREGROUND);
  }).detach();
}
