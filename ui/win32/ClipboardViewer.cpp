// The clipboard monitor on Win32: the main window belongs to the
// clipboard-viewer chain for its whole life; the monitor switch (ui/) only
// decides whether a change of the clipboard's text is copied into the
// TextBox.
#include <string>

#include "ui/ClipboardMonitor.h"
#include "ui/Commands.h"
#include "ui/win32/MainWindowState.h"
#include "ui/win32/Utf16.h"

namespace {

// Copies the clipboard's Unicode text into the TextBox; the clipboard is
// open. The text is read only within its memory block, NUL or not.
void CopyClipboardText() {
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return;
  const auto* text = static_cast<const char16_t*>(GlobalLock(data));
  if (text == nullptr) return;
  const std::size_t capacity = GlobalSize(data) / sizeof(char16_t);
  std::size_t length = 0;
  while (length < capacity && text[length] != u'\0') ++length;
  const std::u16string copy(
      ClipboardTextForTextBox(std::u16string_view(text, length)));
  SetWindowTextW(TextBox(), AsWide(copy.c_str()));
  GlobalUnlock(data);
}

}  // namespace

void PrepareClipboardMonitor(HWND window) {
  g_mainWindow.menu = GetMenu(window);
  g_mainWindow.menuItem = MENUITEMINFOW{};
  g_mainWindow.menuItem.cbSize = sizeof(MENUITEMINFOW);
  g_mainWindow.menuItem.fState = MFS_UNCHECKED;
  ResetClipboardMonitor(g_mainWindow.monitor);
}

void JoinClipboardChain(HWND window) {
  g_mainWindow.nextViewer = SetClipboardViewer(window);
}

void ShowClipboardMonitorState(std::uint32_t menuItemState) {
  g_mainWindow.menuItem.fMask = MIIM_STATE;
  g_mainWindow.menuItem.fState = menuItemState;
  SetMenuItemInfoW(g_mainWindow.menu, CMD_CLIPBOARD_MONITOR, FALSE,
                   &g_mainWindow.menuItem);
}

LRESULT OnDrawClipboard(HWND window) {
  const bool ownerIsMainWindow = GetClipboardOwner() == window;
  if (ShouldCopyClipboardChange(g_mainWindow.monitor, ownerIsMainWindow) &&
      OpenClipboard(window)) {
    CopyClipboardText();
    CloseClipboard();
  }
  if (g_mainWindow.nextViewer != nullptr) {
    SendMessageW(g_mainWindow.nextViewer, WM_DRAWCLIPBOARD, 0, 0);
  }
  return 0;
}

LRESULT OnChangeClipboardChain(WPARAM leaving, LPARAM following) {
  if (reinterpret_cast<HWND>(leaving) == g_mainWindow.nextViewer) {
    g_mainWindow.nextViewer = reinterpret_cast<HWND>(following);
  } else if (g_mainWindow.nextViewer != nullptr) {
    SendMessageW(g_mainWindow.nextViewer, WM_CHANGECBCHAIN, leaving, following);
  }
  return 0;
}

void LeaveClipboardChain(HWND window) {
  ChangeClipboardChain(window, g_mainWindow.nextViewer);
}
