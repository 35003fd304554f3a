// The program's entry: hand the command line to a running instance, or
// register the window class, create and show the main window, queue the
// command-line text for reading and run the message loop.
#include <windows.h>

#include <string>

#include "common/WideText.h"
#include "ui/Commands.h"
#include "ui/HandOver.h"
#include "ui/Layout.h"
#include "ui/win32/MainWindowState.h"
#include "ui/win32/ProgramHooks.h"
#include "ui/win32/Resource.h"
#include "ui/win32/Utf16.h"

namespace {

constexpr int kTextBufferUnits = 100;

// Sends the command-line text to the instance that owns `window` and waits
// until it has taken it.
void HandOverCommandLine(HWND window, const wchar_t* commandLine) {
  const std::size_t length = BoundedLength(AsUtf16(commandLine));
  // For an empty text the record points at a lone terminator, matching the 2 bytes that
  // HandOverByteCount gives for it.
  const wchar_t* text = length == 0 ? L"" : commandLine;
  COPYDATASTRUCT record{};
  record.dwData = HAND_OVER_TEXT;
  record.cbData = HandOverByteCount(std::u16string_view(AsUtf16(text), length));
  // lpData is not const, but OnCopyData at the other end only reads the text.
  record.lpData = const_cast<wchar_t*>(text);
  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

void RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindow;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_CLASS_ICON));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The class owns this brush from registration on, so it must not be deleted here. It paints the
  // black surface for which OnPaint draws nothing.
  windowClass.hbrBackground = CreateSolidBrush(RGB(0, 0, 0));
  windowClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
  windowClass.lpszClassName = className;
  windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SMALL_ICON));
  RegisterClassExW(&windowClass);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine,
                    int showCommand) {
  wchar_t title[kTextBufferUnits] = {};
  wchar_t className[kTextBufferUnits] = {};
  LoadStringW(instance, IDS_WINDOW_TITLE, title, kTextBufferUnits);
  LoadStringW(instance, IDS_WINDOW_CLASS, className, kTextBufferUnits);

  // The null class name makes this a match on the title alone. The search has to come before this
  // process creates its own window, which bears the same title.
  if (const HWND running = FindWindowW(nullptr, title)) {
    HandOverCommandLine(running, commandLine);
    return 0;
  }

  // Must precede CreateWindowExW: OnCreate runs inside that call and loads the substitution table,
  // whose messages go through a notifier installed here.
  InstallWindowsHooks();
  RegisterMainWindowClass(instance, className);
  const HRESULT com = CoInitialize(nullptr);
  // A failed CoInitialize must not be balanced by CoUninitialize, so this path leaves directly;
  // the later exits make the balancing call.
  if (FAILED(com)) return static_cast<int>(com);

  g_mainWindow.instance = instance;
  const HWND window = CreateWindowExW(
      0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, kWindowWidth,
      kWindowHeight, nullptr, nullptr, instance, nullptr);
  // Set only once creation has returned, so handlers that run during WM_CREATE must use their own
  // window parameter.
  g_mainWindow.window = window;
  if (window == nullptr) {
    CoUninitialize();
    return 0;
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  const HACCEL accelerators =
      LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));

  if (BoundedLength(AsUtf16(commandLine)) != 0) {
    SetWindowTextW(TextBox(), commandLine);
    // Posted rather than sent, so reading starts from the message loop, by which time the TextBox
    // holds the text.
    PostMessageW(window, WM_COMMAND, CMD_READ, 0);
  }

  MSG message{};
  // GetMessageW gives 0 for WM_QUIT and -1 on an error; the comparison ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A keystroke taken as an accelerator has already been turned into a command; dispatching it
    // too would also type it into the control.
    if (!TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  CoUninitialize();
  // After WM_QUIT, wParam is the code passed to PostQuitMessage, which is 0 in OnDestroy.
  return static_cast<int>(message.wParam);
}
