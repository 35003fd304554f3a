/*
 * Finds the main window of another process and its controls, reads and sets their text and places,
 * and runs further programs to their end. FindTalvoro builds on FindMainWindow and fills a
 * TalvoroWindows, whose handles callers then pass to the other functions. Waiting for a window or
 * a text is polling against a steady clock, with the deadline tested after the look, so that a
 * zero timeout still looks once. RunProgram waits differently: it serves this thread's messages
 * meanwhile, because the started program may send to a window made here.
 */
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

// The result speaks for the main window alone. A control that is not found leaves a null handle in
// a fresh TalvoroWindows and the function still returns true, so a check that depends on a control
// has to test its handle.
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
  // The spin control and the buttons are found by identifier: 1010 for the spin, and 1000 to 1005
  // for the buttons in the order of the `buttons` array.
  windows.speedSpin = GetDlgItem(windows.main, 1010);
  for (int i = 0; i < 6; ++i)
    windows.buttons[i] = GetDlgItem(windows.main, 1000 + i);
  return true;
}

std::wstring WindowText(HWND window) {
  // Two messages are needed, the length first and then the text. For "AB" the length is 2, the
  // buffer gets 3 units to hold the NUL, and `got` is 2, so the resize cuts the NUL off again. The
  // timeouts keep a hung program from hanging the driver, at up to 5 s a message.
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
  // A RECT is passed as two points, its top left and bottom right corners, hence the count 2. With
  // the parent's client area starting at (100,200) on the screen, (108,208)-(668,672) becomes
  // (8,8)-(568,472).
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

void Pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

long RunProgram(const std::wstring& programPath,
                const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + programPath + L"\"";
  // The arguments are appended without quotes or escapes, so the program gets them as they were
  // passed, double spaces and quotes included.
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process)) {
    return -2;
  }
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  long code = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    // Wakes when the process ends, when a message arrives, or after 100 ms. The last lets the loop
    // test its deadline even if nothing happens.
    const DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE,
                                                 100, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) {
      DWORD exitCode = 0;
      GetExitCodeProcess(process.hProcess, &exitCode);
      code = static_cast<long>(exitCode);
      break;
    }
    MSG message;
    // PeekMessageW also delivers messages sent by other processes. Without this call a program
    // that sends WM_COPYDATA to a window of this thread would wait for an answer and could not
    // end. A process still running after 15 s is not terminated; its handles are closed and -1 is
    // returned.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}
