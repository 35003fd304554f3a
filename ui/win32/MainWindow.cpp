// The main window procedure: it only dispatches, each message to its
// handler; every other message, WM_CTLCOLORDLG included, takes the default
// path.
#include "ui/win32/MainWindowState.h"

MainWindowState g_mainWindow;

LRESULT CALLBACK MainWindow(HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_DESTROY:
      return OnDestroy(window);
    case WM_SIZE:
      return OnSize(window);
    case WM_PAINT:
      return OnPaint(window);
    case WM_DRAWITEM:
      // The structures behind lParam here and for WM_COPYDATA are valid only during the message,
      // so handlers must not keep the pointers.
      return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_COMMAND:
      // The message goes along unsplit because OnCommand itself passes commands that RunCommand
      // does not handle to DefWindowProcW.
      return OnCommand(window, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // For these messages wParam is the device context and the result is the background brush, so
      // it must be returned unchanged.
      return OnControlColour(message, reinterpret_cast<HDC>(wParam));
    case WM_DRAWCLIPBOARD:
      return OnDrawClipboard(window);
    case WM_CHANGECBCHAIN:
      return OnChangeClipboardChain(wParam, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
