// The main window's place in the clipboard-viewer chain, seen from a viewer
// that joined the chain before it (so that the main window's next viewer is
// this one): changes are passed on whether or not the monitor is on, a
// WM_CHANGECBCHAIN about another window is passed on unchanged, and one
// naming the next viewer replaces it and goes no further.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kViewerClass[] = L"TalvoroTestViewer";
constexpr UINT kLeaveChain = WM_APP + 1;

std::wstring viewerLog;
HWND viewerNext = nullptr;
bool viewerInChain = false;

void Record(const std::string& line) {
  std::ofstream(std::filesystem::path(viewerLog), std::ios::app)
      << line << "\n";
}

LRESULT CALLBACK Viewer(HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  switch (message) {
    case WM_DRAWCLIPBOARD:
      Record("draw");
      if (viewerNext != nullptr) {
        SendMessageW(viewerNext, message, wParam, lParam);
      }
      return 0;
    case WM_CHANGECBCHAIN:
      Record("change " + std::to_string(wParam) + " " + std::to_string(lParam));
      if (reinterpret_cast<HWND>(wParam) == viewerNext) {
        viewerNext = reinterpret_cast<HWND>(lParam);
      } else if (viewerNext != nullptr) {
        SendMessageW(viewerNext, message, wParam, lParam);
      }
      return 0;
    case kLeaveChain:
      ChangeClipboardChain(window, viewerNext);
      viewerInChain = false;
      Record("left");
      return 0;
    case WM_DESTROY:
      if (viewerInChain) ChangeClipboardChain(window, viewerNext);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int CountLines(const std::string& kind) {
  std::ifstream file{std::filesystem::path(viewerLog)};
  int count = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(kind, 0) == 0) ++count;
  }
  return count;
}

bool WaitForLines(const std::string& kind, int count,
                  std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (CountLines(kind) < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pause(20ms);
  }
  return true;
}

// A change of the clipboard made by this process.
void PutOnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
  }
  CloseClipboard();
}

HWND FindViewer() { return FindWindowW(kViewerClass, nullptr); }

}  // namespace

int RunClipboardViewer(const std::wstring& logPath) {
  viewerLog = logPath;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Viewer;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kViewerClass;
  RegisterClassW(&windowClass);
  const HWND window =
      CreateWindowExW(0, kViewerClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                      nullptr, windowClass.hInstance, nullptr);
  viewerNext = SetClipboardViewer(window);
  viewerInChain = true;
  Record("joined");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

void ClipboardChainChecks(const TalvoroWindows& windows,
                          const std::wstring& logPath) {
  viewerLog = logPath;
  const HWND viewer = FindViewer();
  if (!Check(viewer != nullptr, "the test viewer is in the chain")) return;

  // The one WM_DRAWCLIPBOARD so far came to the viewer when it joined; the
  // one the main window got while joining was not passed on, as its next
  // viewer was not known yet.
  const int draws = CountLines("draw");
  Check(draws == 1,
        "joining the chain, the main window passed nothing on to the viewer",
        std::to_string(draws) + " changes reached the viewer");
  PutOnClipboard(L"passed on");
  Check(WaitForLines("draw", draws + 1, 2s),
        "with the monitor off a clipboard change still reaches the next "
        "viewer");
  Check(WindowText(windows.textBox) != L"passed on",
        "and the TextBox keeps its text");

  const WPARAM other = 0x12340;
  const LPARAM following = 0x56780;
  SendMessageW(windows.main, WM_CHANGECBCHAIN, other, following);
  Check(WaitForLines(
            "change " + std::to_string(other) + " " + std::to_string(following),
            1, 2s),
        "a WM_CHANGECBCHAIN about another window is passed on unchanged");

  const int changes = CountLines("change");
  SendMessageW(viewer, kLeaveChain, 0, 0);
  Check(WaitForLines("left", 1, 2s), "the test viewer leaves the chain");
  const int drawsBefore = CountLines("draw");
  PutOnClipboard(L"after leaving");
  Pause(500ms);
  Check(CountLines("draw") == drawsBefore && CountLines("change") == changes,
        "the main window took the viewer's leaving: nothing more is passed "
        "to it");
  PostMessageW(viewer, WM_CLOSE, 0, 0);
}
