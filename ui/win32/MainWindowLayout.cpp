// Creation of the ten controls, their placement on every resize, and the
// paint handler of the main window's own (black) surface.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "speech/SpeechRate.h"
#include "substitution/SubstitutionFile.h"
#include "ui/Layout.h"
#include "ui/win32/MainWindowState.h"
#include "ui/win32/Utf16.h"

namespace {

struct ClientSize {
  int width;
  int height;
};

// A minimised window reports 0 x 0, from which the layouts compute negative text box sizes.
ClientSize ReadClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

HWND CreateControl(HWND window, HINSTANCE instance, ControlIndex index,
                   const ControlLayout& layout) {
  // The specification and the rectangle share one index, so kControlSpecs and ControlLayout must
  // both follow the order of ControlIndex.
  const ControlSpec& control = kControlSpecs[index];
  const ControlRect& at = layout[index];
  // The WideCopy temporaries last until the call returns, long enough for the class name and text.
  // For a child window the menu argument carries the identifier that later arrives with
  // WM_COMMAND.
  return CreateWindowExW(
      0, WideCopy(control.className).c_str(), WideCopy(control.text).c_str(),
      control.style, at.x, at.y, at.width, at.height, window,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.identifier)),
      instance, nullptr);
}

// Default height, default weight, ClearType, "Segoe UI" and, when that
// cannot be had, "Arial". Never released: the controls use it until the
// process ends.
HFONT CreateControlFont() {
  const auto request = [](const wchar_t* face) {
    return CreateFontW(0, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, FIXED_PITCH | FF_DONTCARE, face);
  };
  HFONT font = request(L"Segoe UI");
  if (font == nullptr) font = request(L"Arial");
  return font;
}

// The control keeps using the handle, not a copy, so the font must outlive it. The final 0 asks
// for no immediate redraw.
void GiveFont(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

}  // namespace

// Runs inside CreateWindowExW, while g_mainWindow.window is still null, hence the use of `window`
// throughout. Returning 0 lets creation go on.
LRESULT OnCreate(HWND window) {
  auto& controls = g_mainWindow.controls;
  const ClientSize size = ReadClientSize(window);
  const ControlLayout layout = CreationLayout(size.width, size.height);

  LoadSubstitutionTable();
  PrepareClipboardMonitor(window);

  const auto instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  controls[TEXT_BOX] = CreateControl(window, instance, TEXT_BOX, layout);
  ShowWindow(controls[TEXT_BOX], SW_SHOW);
  const HFONT font = CreateControlFont();
  GiveFont(controls[TEXT_BOX], font);

  // The loop needs the six buttons to stand together in ControlIndex, from READ_BUTTON to
  // EXIT_BUTTON.
  for (std::size_t i = READ_BUTTON; i <= EXIT_BUTTON; ++i) {
    const auto button = static_cast<ControlIndex>(i);
    controls[button] = CreateControl(window, instance, button, layout);
    ShowWindow(controls[button], SW_SHOW);
  }
  for (std::size_t i = READ_BUTTON; i <= EXIT_BUTTON; ++i)
    GiveFont(controls[i], font);

  controls[SPEED_LABEL] = CreateControl(window, instance, SPEED_LABEL, layout);
  GiveFont(controls[SPEED_LABEL], font);
  ShowWindow(controls[SPEED_LABEL], SW_SHOW);

  controls[SPEED_BOX] = CreateControl(window, instance, SPEED_BOX, layout);
  ShowWindow(controls[SPEED_BOX], SW_SHOW);

  const ControlSpec& spin = kControlSpecs[SPEED_SPIN];
  const ControlRect& spinAt = layout[SPEED_SPIN];
  // The SpeedBox must exist by now, as it is passed as the buddy whose text the spin works with.
  // The last three arguments are the upper limit, the lower limit and the starting position, 0.
  controls[SPEED_SPIN] =
      CreateUpDownControl(spin.style, spinAt.x, spinAt.y, spinAt.width,
                          spinAt.height, window, spin.identifier, instance,
                          controls[SPEED_BOX], kFastestRate, kSlowestRate, 0);
  ShowWindow(controls[SPEED_SPIN], SW_SHOW);
  GiveFont(controls[SPEED_BOX], font);
  GiveFont(controls[SPEED_SPIN], font);

  // Comes last because joining sends this window a WM_DRAWCLIPBOARD at once: its handler consults
  // the monitor switch, reset by PrepareClipboardMonitor, and may write to the TextBox.
  JoinClipboardChain(window);
  return 0;
}

// Uses ResizeLayout, so the first WM_SIZE already replaces the creation positions of the speed
// controls: at a client width of 624 the spin moves from x = 604 to 588.
LRESULT OnSize(HWND window) {
  const ClientSize size = ReadClientSize(window);
  const ControlLayout layout = ResizeLayout(size.width, size.height);
  for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
    const ControlRect& at = layout[i];
    MoveWindow(g_mainWindow.controls[i], at.x, at.y, at.width, at.height, TRUE);
  }
  return 0;
}

LRESULT OnPaint(HWND window) {
  // Nothing of its own to draw: the class background is black.
  PAINTSTRUCT paint;
  // The pair is needed even with nothing to draw: BeginPaint has the background erased and marks
  // the area as painted. Without it WM_PAINT would keep coming back.
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  return 0;
}
