// The command half of the main window: buttons and menu items, text handed
// over by a second start, the About box and the destroy order. What each
// command does is decided in ui/Commands.cpp; this file is its Win32 shell.
#include <string>

#include "ui/Commands.h"
#include "ui/HandOver.h"
#include "ui/win32/MainWindowState.h"
#include "ui/win32/Resource.h"
#include "ui/win32/Utf16.h"

static_assert(IDM_ABOUT == CMD_ABOUT && IDM_EXIT == CMD_EXIT &&
              IDM_CLIPBOARD_MONITOR == CMD_CLIPBOARD_MONITOR);

namespace {

INT_PTR CALLBACK About(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

class Win32Shell final : public MainWindowShell {
 public:
  std::u16string GetTextBoxText() override {
    const int length = GetWindowTextLengthW(TextBox());
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(TextBox(), buffer.data(), length + 1);
    return std::u16string(AsUtf16(buffer.data()),
                          static_cast<std::size_t>(got > 0 ? got : 0));
  }
  void SetTextBoxText(std::u16string_view text) override {
    SetWindowTextW(TextBox(), WideCopy(text).c_str());
  }
  void ShowAboutBox() override {
    DialogBoxParamW(g_mainWindow.instance, MAKEINTRESOURCEW(IDD_ABOUT),
                    g_mainWindow.window, About, 0);
  }
  void DestroyMainWindow() override { DestroyWindow(g_mainWindow.window); }
  void PostDestroy() override {
    PostMessageW(g_mainWindow.window, WM_DESTROY, 0, 0);
  }
  void ShowMonitorMenuState(std::uint32_t menuItemState) override {
    ShowClipboardMonitorState(menuItemState);
  }
  void ShowMessage(std::u16string_view message) override {
    MessageBoxW(g_mainWindow.window, WideCopy(message).c_str(), nullptr, MB_OK);
  }
};

Win32Shell shell;

}  // namespace

LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const CommandResult result = RunCommand(static_cast<std::uint32_t>(wParam),
                                          shell, g_mainWindow.monitor);
  if (!result.handled) return DefWindowProcW(window, message, wParam, lParam);
  return static_cast<LRESULT>(result.value);
}

LRESULT OnCopyData(const COPYDATASTRUCT* record) {
  if (record == nullptr) return 0;
  // The text ends at its first NUL or with the record's bytes, whichever
  // comes first: nothing past cbData is read.
  const std::u16string_view text = HandOverText(
      static_cast<const char16_t*>(record->lpData), record->cbData);
  return static_cast<LRESULT>(HandleHandOver(record->dwData, text, shell));
}

LRESULT OnDestroy(HWND window) {
  if (g_mainWindow.blackBrush != nullptr) {
    DeleteObject(g_mainWindow.blackBrush);
    g_mainWindow.blackBrush = nullptr;
  }
  LeaveClipboardChain(window);
  PostQuitMessage(0);
  return 0;
}
