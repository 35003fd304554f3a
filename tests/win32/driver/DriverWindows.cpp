#include "tests/win32/driver/DriverWindows.h"

#include <thread>

#include "tests/win32/Check.h"

using namespace std::chrono_literals;

HWND FindMainWindow(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Shown, and so done with its creation.
    HWND window = FindWindowW(L"Talvoro", L"Talvoro");
    if (window != nullptr && IsWindowVisible(window)) return window;
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    Pause(50ms);
  }
}

bool FindTalvoro(TalvoroWindows& windows, std::chrono::milliseconds timeout) {
  windows.main = FindMainWindow(timeout);
  if (windows.main == nullptr) {
    Check(false, "the main window titled Talvoro exists");
    return false;
  }
  // The two edit controls have no identifier: the multi-line one is the
  // TextBox.
  for (HWND edit = FindWindowExW(windows.main, nullptr, L"Edit", nullptr);
       edit != nullptr;
       edit = FindWindowExW(windows.main, edit, L"Edit", nullptr)) {
    const LONG style = GetWindowLongW(edit, GWL_STYLE);
    ((style & ES_MULTILINE) != 0 ? windows.textBox : windows.speedBox) = edit;
  }
  windows.speedLabel = FindWindowExW(windows.main, nullptr, L"Static", nullptr);
  windows.speedSpin = GetDlgItem(windows.main, 1010);
  for (int i = 0; i < 6; ++i)
    windows.buttons[i] = GetDlgItem(windows.main, 1000 + i);
  return true;
}

std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                           5000, &length)) {
    return L"<no answer>";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1,
                      reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      5000, &got);
  text.resize(got);
  return text;
}

void SetText(HWND window, const std::wstring& text) {
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

RECT RectInParent(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r),
                  2);
  return r;
}

RECT ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

bool WaitForText(HWND window, const std::wstring& expected,
                 std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (WindowText(window) == expected) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pause(20ms);
  }
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size);
  return out;
}

void Pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}
