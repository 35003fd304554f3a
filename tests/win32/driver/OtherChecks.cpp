// No voice at all (neither the runtime nor Talvoro's own engine's data),
// and the About box.
#include <windows.h>

#include <tlhelp32.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"
#include "tests/win32/driver/StandInLogReader.h"

using namespace std::chrono_literals;

namespace {

// A thread snapshot covers the whole system whatever process ID is passed, so threads are picked
// out by their owner. Returns -1 when no snapshot can be taken.
int ThreadCount(DWORD processId) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize holds the structure's size beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more;
       more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == processId) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// WM_NULL asks for nothing, so an answer only shows that the window's thread still handles
// messages. A hung window, or one silent for 2 s, gives false.
bool Responds(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000,
                             &result) != 0;
}

// The worker threads have ended when the count is back at `baseline`.
bool ThreadsSettle(DWORD processId, int baseline,
                   std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ThreadCount(processId) > baseline) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pause(20ms);
  }
  return true;
}

void ClickButton(const TalvoroWindows& windows, int index) {
  SendMessageW(windows.buttons[index], BM_CLICK, 0, 0);
}

// Looks every 20 ms, and at least once even with a zero timeout; nullptr means that none appeared
// in time. The owner is compared because other dialogs can share both the class #32770 and the
// title.
HWND FindAboutBox(HWND owner, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", L"Talvoro");
         w != nullptr; w = FindWindowExW(nullptr, w, L"#32770", L"Talvoro")) {
      if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) return w;
    }
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    Pause(20ms);
  }
}

// The visible message boxes of the process, with their texts.
std::vector<std::pair<HWND, std::wstring>> MessageBoxes(DWORD processId) {
  std::vector<std::pair<HWND, std::wstring>> boxes;
  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
       w != nullptr; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    // The search runs over the dialogs of the whole desktop, so those of other processes are
    // dropped here.
    if (owner != processId || !IsWindowVisible(w)) continue;
    std::wstring text;
    // A dialog can have several Static controls, an icon among them, so the texts of all are
    // joined.
    for (HWND c = FindWindowExW(w, nullptr, L"Static", nullptr); c != nullptr;
         c = FindWindowExW(w, c, L"Static", nullptr)) {
      text += WindowText(c);
    }
    boxes.emplace_back(w, text);
  }
  return boxes;
}

// A text shorter than `start` compares unequal; compare() cuts the length to what is there and
// does not throw.
bool StartsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace

void AbsentRuntimeChecks(const TalvoroWindows& windows) {
  DWORD processId = 0;
  GetWindowThreadProcessId(windows.main, &processId);
  // Told at once, without a Read.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Running out of time is not reported here: the count of boxes near the end fails instead.
  while (MessageBoxes(processId).empty() &&
         std::chrono::steady_clock::now() < deadline) {
    Pause(20ms);
  }
  // A first Read lets COM set itself up in the process.
  SetText(windows.textBox, L"あいう");
  ClickButton(windows, 0);
  Pause(500ms);
  // Taken after the first Read, so that threads which COM keeps are part of the baseline and not
  // mistaken for stuck workers.
  const int baseline = ThreadCount(processId);
  // Starts at the present end of the log, so only the clicks below are judged.
  StandInLog log;
  for (int i = 0; i < 3; ++i) ClickButton(windows, 0);
  for (int i = 2; i <= 4; ++i) ClickButton(windows, i);  // Pause Resume STOP
  Check(ThreadsSettle(processId, baseline, 3s),
        "without the runtime the queue drains: no worker thread stays",
        std::to_string(ThreadCount(processId)) + " threads, " +
            std::to_string(baseline) + " before");
  Check(Responds(windows.main) && WindowText(windows.textBox) == L"あいう",
        "the window answers and keeps its text");
  Check(log.Events().empty(), "nothing reached a voice");
  const auto boxes = MessageBoxes(processId);
  // Four Reads have been clicked by now and no box has been closed, so a program that complained
  // at each Read would show more than one.
  Check(boxes.size() == 1 &&
            StartsWith(boxes[0].second, L"読み上げる音声がありません"),
        "one message box says, once, that no voice can read",
        std::to_string(boxes.size()) + " box(es)" +
            (boxes.empty() ? "" : ": " + Utf8(boxes[0].second)));
  for (const auto& box : boxes) PostMessageW(box.first, WM_CLOSE, 0, 0);
}

// With `open` false the box must already have been opened by other means; the checks are the same,
// and both ways end with the box closed.
void AboutBoxChecks(const TalvoroWindows& windows, bool open) {
  // Posted, not sent: a send returns only when the handler does, and a modal box would keep it
  // from returning while the box is open.
  if (open) PostMessageW(windows.main, WM_COMMAND, 104, 0);
  const HWND about = FindAboutBox(windows.main, 3s);
  if (!Check(about != nullptr, "the About box opens, owned by the window")) {
    return;
  }
  const HWND text = FindWindowExW(about, nullptr, L"Static", nullptr);
  const HWND ok = GetDlgItem(about, IDOK);
  // The cast to short lets an identifier reported as 65535 (0xFFFF) count as -1, the usual one for
  // static text.
  Check(text != nullptr && WindowText(text) == L"Talvoro 2012..0.0.1" &&
            static_cast<short>(GetDlgCtrlID(text)) == -1,
        "the About box reads \"Talvoro 2012..0.0.1\"",
        text != nullptr ? Utf8(WindowText(text)) : "no static text");
  // The low four bits of a button's style hold its type; the other bits are left out of the
  // comparison.
  Check(ok != nullptr && WindowText(ok) == L"OK" &&
            (GetWindowLongW(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON,
        "its OK button is the default push button");
  SendMessageW(ok, BM_CLICK, 0, 0);
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  // The window may outlast the click for a moment, so its end is awaited for up to 3 s.
  while (IsWindow(about) && std::chrono::steady_clock::now() < deadline) {
    Pause(20ms);
  }
  Check(!IsWindow(about), "OK closes the About box");
}
