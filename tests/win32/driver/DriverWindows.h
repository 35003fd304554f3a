// Reaching Talvoro's main window and controls from another process, through
// messages only (the window system marshals WM_GETTEXT and WM_SETTEXT).
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "tests/win32/Utf8.h"  // messages, and comparing with the stand-in's log

struct TalvoroWindows {
  HWND main = nullptr;
  HWND textBox = nullptr;
  HWND speedBox = nullptr;
  HWND speedLabel = nullptr;
  HWND speedSpin = nullptr;
  HWND buttons[6] = {};  // Read, Clear, Pause, Resume, STOP, EXIT
};

// The main window (class "Talvoro", title "Talvoro") once it is shown.
HWND FindMainWindow(std::chrono::milliseconds timeout);
// The main window and its controls; false (and a failed check) when the
// window does not come within `timeout`.
bool FindTalvoro(TalvoroWindows& windows,
                 std::chrono::milliseconds timeout = std::chrono::seconds(15));

std::wstring WindowText(HWND window);
void SetText(HWND window, const std::wstring& text);
std::wstring ClassName(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);
RECT ClientRect(HWND window);

// Waits until `window`'s text equals `expected`; true when it did.
bool WaitForText(HWND window, const std::wstring& expected,
                 std::chrono::milliseconds timeout);

void Pause(std::chrono::milliseconds duration);

// Starts `programPath` with `arguments` and serves this thread's windows
// until it ends: its exit code, -1 when it did not end within 15 s, -2 when
// it could not be started.
long RunProgram(const std::wstring& programPath, const std::wstring& arguments);
