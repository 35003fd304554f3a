// The one main window: its handles and the little state that its handlers
// keep, all touched on the user-interface thread only (the speech worker
// reads the SpeedBox text through the window system, which asks this
// thread).
#pragma once

#include <windows.h>

#include <array>

#include "ui/ClipboardMonitor.h"
#include "ui/Layout.h"

struct MainWindowState {
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  // TextBox, the six buttons, SpeedLabel, SpeedBox and SpeedSpin, indexed
  // by ControlIndex.
  std::array<HWND, CONTROL_COUNT> controls{};
  // The control-colour brush: made at the first control-colour message,
  // deleted by the destroy handling.
  HBRUSH blackBrush = nullptr;
  // The clipboard monitor: the menu whose item carries the check mark, the
  // record that mirrors it, the switch, and the next clipboard viewer.
  HMENU menu = nullptr;
  MENUITEMINFOW menuItem{};
  ClipboardMonitor monitor;
  HWND nextViewer = nullptr;
};

extern MainWindowState g_mainWindow;

inline HWND TextBox() { return g_mainWindow.controls[TEXT_BOX]; }
inline HWND SpeedBox() { return g_mainWindow.controls[SPEED_BOX]; }

// The main window procedure; each message goes to one handler.
LRESULT CALLBACK MainWindow(HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam);

// Handlers, by the file that holds them.
// MainWindowLayout.cpp
LRESULT OnCreate(HWND window);
LRESULT OnSize(HWND window);
LRESULT OnPaint(HWND window);
// ButtonDrawing.cpp
LRESULT OnDrawItem(const DRAWITEMSTRUCT& item);
LRESULT OnControlColour(UINT message, HDC deviceContext);
// WindowCommands.cpp
LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCopyData(const COPYDATASTRUCT* record);
LRESULT OnDestroy(HWND window);
// ClipboardViewer.cpp
void PrepareClipboardMonitor(HWND window);
void JoinClipboardChain(HWND window);
void ShowClipboardMonitorState(std::uint32_t menuItemState);
LRESULT OnDrawClipboard(HWND window);
LRESULT OnChangeClipboardChain(WPARAM leaving, LPARAM following);
void LeaveClipboardChain(HWND window);
