// The main window's ten controls as another process sees them: class,
// style, identifier, caption and place in the resize layout, at the
// first size and after the window is resized; and the SpeedBox that the
// up-down control writes into.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"
#include "tests/win32/driver/DriverWindows.h"

using namespace std::chrono_literals;

namespace {

struct ExpectedControl {
  const char* name;
  const wchar_t* className;
  const wchar_t* text;  // null: not compared (the edits)
  DWORD style;          // as created; WS_VISIBLE is added by showing
  int identifier;
};

// The row number is the index that Expected and Control switch on: 0 is the TextBox, 1 to 6 are
// the buttons, and 7 to 9 are the speed controls. Rows cannot be moved or inserted without
// changing both functions.
constexpr ExpectedControl kExpected[] = {
    {"TextBox", L"Edit", nullptr, 0x40A01044, 0},
    {"Read", L"Button", L"Read", 0x4000000B, 1000},
    {"Clear", L"Button", L"Clear", 0x4000000B, 1001},
    {"Pause", L"Button", L"Pause", 0x4000000B, 1002},
    {"Resume", L"Button", L"Resume", 0x4000000B, 1003},
    {"STOP", L"Button", L"STOP", 0x4000000B, 1004},
    {"EXIT", L"Button", L"EXIT", 0x4000000B, 1005},
    {"SpeedLabel", L"Static", L"SPEED", 0x4080000B, 0},
    {"SpeedBox", L"Edit", nullptr, 0x40800000, 0},
    {"SpeedSpin", L"msctls_updown32", nullptr, 0x50000002, 1010},
};

// x, y, width, height of each control after a resize to a client area of
// width w and height h.
RECT Expected(std::size_t index, int w, int h) {
  const auto at = [](int x, int y, int width, int height) {
    // Negative sizes become 0, so a narrow client area gives an empty control and not a reversed
    // rectangle. At w = 0 the TextBox would get a width of -80 and gets 0, its left and right
    // edges both at 8.
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  };
  switch (index) {
    case 0:
      // The TextBox ends at 8 + (w - 80) = w - 72, which leaves 4 pixels before the right-hand
      // column at w - 68.
      return at(8, 8, w - 80, h - 16);
    case 7:
      return at(w - 68, 210, 64, 32);
    case 8:
      return at(w - 68, 242, 32, 32);
    case 9:
      // The spin begins where the SpeedBox ends: the box covers w - 68 to w - 36 and the spin w -
      // 36 to w - 4.
      return at(w - 36, 242, 32, 32);
    default:
      // The buttons are stacked without gaps: Read (index 1) is at y = 8 and EXIT (index 6) at 8 +
      // 32 x 5 = 168. EXIT ends at 200, 10 pixels above the SpeedLabel.
      return at(w - 68, 8 + 32 * static_cast<int>(index - 1), 64, 32);
  }
}

HWND Control(const TalvoroWindows& windows, std::size_t index) {
  switch (index) {
    case 0:
      return windows.textBox;
    case 7:
      return windows.speedLabel;
    case 8:
      return windows.speedBox;
    case 9:
      return windows.speedSpin;
    default:
      // Row 1 is buttons[0], as the TextBox takes row 0.
      return windows.buttons[index - 1];
  }
}

std::string Describe(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top,
                r.right, r.bottom);
  return text;
}

// Window class names are compared without regard to case by Windows, so a control that reports
// another spelling of its class is still the right one.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

void CheckPlaces(const TalvoroWindows& windows, const std::string& when) {
  // The expected places come from the client area as it is now, so the check does not depend on
  // how thick the frame or how high the menu is on this system.
  const RECT client = ClientRect(windows.main);
  const int w = client.right;
  const int h = client.bottom;
  int wrong = 0;
  std::string detail;
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const RECT actual = RectInParent(Control(windows, i));
    const RECT expected = Expected(i, w, h);
    // Differences are gathered and reported in one check per window size, so the detail names all
    // misplaced controls together.
    if (!EqualRect(&actual, &expected)) {
      ++wrong;
      detail += std::string(kExpected[i].name) + " at " + Describe(actual) +
                " not " + Describe(expected) + "; ";
    }
  }
  Check(wrong == 0,
        "every control stands in the resize layout " + when + " (client " +
            std::to_string(w) + "x" + std::to_string(h) + ")",
        detail);
}

// `width` and `height` are those of the outer window, so the client area is smaller. The flags
// keep the window's position, its order among the windows and the activation as they are.
void Resize(HWND window, int width, int height) {
  SetWindowPos(window, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void LayoutChecks(const TalvoroWindows& windows) {
  const LONG mainStyle = GetWindowLongW(windows.main, GWL_STYLE);
  Check((mainStyle & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW,
        "the main window has the style WS_OVERLAPPEDWINDOW");
  RECT frame{};
  GetWindowRect(windows.main, &frame);
  // Holds only for a window that has not been resized yet, so this check must stay ahead of the
  // Resize calls below.
  Check(frame.right - frame.left == 640 && frame.bottom - frame.top == 480,
        "the main window is made 640 by 480 pixels",
        std::to_string(frame.right - frame.left) + "x" +
            std::to_string(frame.bottom - frame.top));
  Check(GetMenu(windows.main) != nullptr, "the main window has its menu");

  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const ExpectedControl& e = kExpected[i];
    const HWND control = Control(windows, i);
    const std::string name = e.name;
    // A missing control fails once and is then skipped, as the checks that follow need a handle.
    if (!Check(control != nullptr, name + " exists")) continue;
    Check(SameIgnoringCase(ClassName(control), e.className),
          name + " is of the class " + Utf8(e.className),
          Utf8(ClassName(control)));
    DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    // An edit control takes WS_BORDER off its style and draws the border
    // itself.
    if (SameIgnoringCase(e.className, L"Edit")) style |= WS_BORDER;
    char styles[64];
    std::snprintf(styles, sizeof styles, "0x%08lX",
                  static_cast<unsigned long>(style));
    // Most rows lack WS_VISIBLE while the SpeedSpin's has it, so the bit is masked out on both
    // sides and then required separately.
    Check((style & ~WS_VISIBLE) == (e.style & ~WS_VISIBLE) &&
              (style & WS_VISIBLE) != 0,
          name + " has its style and is visible", styles);
    Check(GetDlgCtrlID(control) == e.identifier,
          name + " has the identifier " + std::to_string(e.identifier));
    if (e.text != nullptr) {
      Check(WindowText(control) == e.text,
            name + " reads \"" + Utf8(e.text) + "\"");
    }
  }

  CheckPlaces(windows, "when first shown");
  Resize(windows.main, 900, 700);
  CheckPlaces(windows, "after widening and heightening");
  Resize(windows.main, 500, 420);
  CheckPlaces(windows, "after narrowing");
  ShowWindow(windows.main, SW_MINIMIZE);
  // Gives the program time to lay out its controls again before they are measured.
  Pause(200ms);
  const RECT minimised = ClientRect(windows.main);
  const RECT textBox = RectInParent(windows.textBox);
  // A client width of 0 makes the TextBox's width max(0 - 80, 0) = 0. CheckPlaces is not used here
  // because the other controls are not examined in this state.
  Check(IsIconic(windows.main) && minimised.right == 0 &&
            textBox.right - textBox.left == 0,
        "minimised, the client area is empty and so is the TextBox",
        Describe(minimised) + " " + Describe(textBox));
  ShowWindow(windows.main, SW_RESTORE);
  Pause(200ms);
  // Restoring brings back the last size, 500 by 420. The window is returned to its first size so
  // that later checks find it as it began.
  Resize(windows.main, 640, 480);
  CheckPlaces(windows, "after restoring");
}

// Needs a program whose speed has not been touched, as the first check expects the starting value.
// The last step sets 0 again.
void SpeedBoxChecks(const TalvoroWindows& windows) {
  Check(WindowText(windows.speedBox) == L"0", "the SpeedBox starts at \"0\"",
        Utf8(WindowText(windows.speedBox)));
  Check(reinterpret_cast<HWND>(SendMessageW(windows.speedSpin, UDM_GETBUDDY, 0,
                                            0)) == windows.speedBox,
        "the SpeedSpin's buddy is the SpeedBox");
  const LRESULT range = SendMessageW(windows.speedSpin, UDM_GETRANGE, 0, 0);
  // The low word holds the upper limit and the high word the lower one. The casts to short restore
  // the sign: -10 travels as 0xFFF6, which would otherwise read as 65526.
  Check(static_cast<short>(LOWORD(range)) == 10 &&
            static_cast<short>(HIWORD(range)) == -10,
        "the SpeedSpin runs from -10 to 10");
  struct Step {
    int set;
    const wchar_t* shown;
  };
  // 15 and -15 lie outside the range and must be held at 10 and -10; the other values are shown as
  // they are set.
  for (const Step step : {Step{7, L"7"}, Step{-4, L"-4"}, Step{15, L"10"},
                          Step{-15, L"-10"}, Step{0, L"0"}}) {
    // The position is a plain number in lParam, so it reaches the other process without any shared
    // memory. What is tested is the buddy's text, which the up-down control writes itself.
    SendMessageW(windows.speedSpin, UDM_SETPOS32, 0, step.set);
    Check(WaitForText(windows.speedBox, step.shown, 1s),
          "UDM_SETPOS32 " + std::to_string(step.set) + " shows \"" +
              Utf8(step.shown) + "\" in the SpeedBox",
          Utf8(WindowText(windows.speedBox)));
  }
}
