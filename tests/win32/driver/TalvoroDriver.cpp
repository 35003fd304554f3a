// Drives a running Talvoro from another process in the same Wine prefix and
// checks what it does. One command per run:
//
//   impostor PROGRAM       a second start's record, sent to a window of
//                          another program titled "Talvoro" (no Talvoro
//                          may run)
//   datafile PROGRAM       DataFile.ini missing, and held open by the test
//                          (no Talvoro may run; the stand-in registered)
//   layout                 controls, styles, identifiers, places; SpeedBox
//   absent                 no voice at all: told once, the queue drains
//   own-voice PROGRAM      Read, Pause, Resume, STOP, a second start, timed,
//                          for the recording (Talvoro's own engine)
//   read-file PATH         the UTF-8 text of PATH into the TextBox, then Read
//   speech                 Read, Clear, Pause, Resume, STOP (stand-in runtime)
//   handover PROGRAM       second starts and WM_COPYDATA records
//   chain-viewer LOG       runs a clipboard viewer that records what
//                          reaches it (start it before the program)
//   chain LOG              the program's clipboard-chain handling, with the
//                          viewer running
//   about                  opens the About box with CMD_ABOUT and checks it
//   about-is-open          checks the About box opened by keys
//   set-text TEXT          sets the TextBox text
//   expect-text TEXT MS    the TextBox holds TEXT within MS milliseconds
//   keeps-text TEXT MS     the TextBox still holds TEXT after MS milliseconds
//   expect-spoken TEXT MS  the stand-in's log shows TEXT spoken (anywhere in
//                          the log) within MS milliseconds
//   copy-selection FROM TO the TextBox copies its units FROM..TO to the
//                          clipboard (EM_SETSEL, WM_COPY)
//   command ID             WM_COMMAND ID, sent
//   click INDEX            BM_CLICK on button INDEX (0 Read ... 5 EXIT)
//   hold INDEX 0|1         BM_SETSTATE on button INDEX
//   enable INDEX 0|1       EnableWindow on button INDEX, then a repaint
//   rects                  screen rectangles of the buttons, the SpeedLabel,
//                          the SpeedBox and the TextBox, for the screenshot
//                          check: "NAME left top right bottom"
//   centre                 "x y" of the TextBox's centre on the screen
#include <cstdio>
#include <cwchar>
#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"
#include "tests/win32/driver/DriverWindows.h"
#include "tests/win32/driver/StandInLogReader.h"

using namespace std::chrono_literals;

namespace {

const char* const kButtonNames[6] = {"READ",   "CLEAR", "PAUSE",
                                     "RESUME", "STOP",  "EXIT"};

int Usage() {
  std::fprintf(stderr, "usage: TalvoroDriver COMMAND [ARGUMENTS]\n");
  return 2;
}

int Index(const wchar_t* text) {
  const int index = static_cast<int>(std::wcstol(text, nullptr, 10));
  return index >= 0 && index < 6 ? index : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  if (command == L"chain-viewer" && argc > 2) {
    return RunClipboardViewer(argv[2]);
  }
  if (command == L"datafile" && argc > 2) {
    DataFileChecks(argv[2]);
    return CheckSummary();
  }
  if (command == L"impostor" && argc > 2) {
    ImpostorChecks(argv[2]);
    return CheckSummary();
  }
  TalvoroWindows windows;
  if (!FindTalvoro(windows)) return CheckSummary();

  if (command == L"layout") {
    LayoutChecks(windows);
    SpeedBoxChecks(windows);
  } else if (command == L"absent") {
    AbsentRuntimeChecks(windows);
  } else if (command == L"own-voice" && argc > 2) {
    OwnVoiceSteps(windows, argv[2]);
  } else if (command == L"read-file" && argc > 2) {
    ReadFileAloud(windows, argv[2]);
    return 0;
  } else if (command == L"speech") {
    SpeechChecks(windows);
  } else if (command == L"handover" && argc > 2) {
    HandOverChecks(windows, argv[2]);
  } else if (command == L"chain" && argc > 2) {
    ClipboardChainChecks(windows, argv[2]);
  } else if (command == L"about") {
    AboutBoxChecks(windows, true);
  } else if (command == L"about-is-open") {
    AboutBoxChecks(windows, false);
  } else if (command == L"set-text" && argc > 2) {
    SetText(windows.textBox, argv[2]);
    return 0;
  } else if (command == L"expect-text" && argc > 3) {
    const auto timeout =
        std::chrono::milliseconds(std::wcstol(argv[3], nullptr, 10));
    Check(WaitForText(windows.textBox, argv[2], timeout),
          "the TextBox shows \"" + Utf8(argv[2]) + "\"",
          "it holds \"" + Utf8(WindowText(windows.textBox)) + "\"");
  } else if (command == L"keeps-text" && argc > 3) {
    Pause(std::chrono::milliseconds(std::wcstol(argv[3], nullptr, 10)));
    Check(WindowText(windows.textBox) == argv[2],
          "the TextBox still holds \"" + Utf8(argv[2]) + "\"",
          "it holds \"" + Utf8(WindowText(windows.textBox)) + "\"");
  } else if (command == L"expect-spoken" && argc > 3) {
    const auto timeout =
        std::chrono::milliseconds(std::wcstol(argv[3], nullptr, 10));
    const std::string text = Utf8(argv[2]);
    const auto spoken =
        StandInLog::WholeLog().WaitFor(" text=" + text, timeout);
    Check(spoken.has_value() && Field(*spoken, "text") == text,
          "\"" + text + "\" is spoken");
  } else if (command == L"copy-selection" && argc > 3) {
    SendMessageW(windows.textBox, EM_SETSEL, std::wcstol(argv[2], nullptr, 10),
                 std::wcstol(argv[3], nullptr, 10));
    SendMessageW(windows.textBox, WM_COPY, 0, 0);
    return 0;
  } else if (command == L"command" && argc > 2) {
    SendMessageW(windows.main, WM_COMMAND,
                 static_cast<WPARAM>(std::wcstol(argv[2], nullptr, 10)), 0);
    return 0;
  } else if (command == L"click" && argc > 2) {
    SendMessageW(windows.buttons[Index(argv[2])], BM_CLICK, 0, 0);
    return 0;
  } else if (command == L"hold" && argc > 3) {
    SendMessageW(windows.buttons[Index(argv[2])], BM_SETSTATE,
                 std::wcstol(argv[3], nullptr, 10) != 0, 0);
    UpdateWindow(windows.buttons[Index(argv[2])]);
    return 0;
  } else if (command == L"enable" && argc > 3) {
    const HWND button = windows.buttons[Index(argv[2])];
    EnableWindow(button, std::wcstol(argv[3], nullptr, 10) != 0);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
  } else if (command == L"rects") {
    const auto print = [](const char* name, HWND control) {
      RECT r{};
      GetWindowRect(control, &r);
      std::printf("%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right,
                  r.bottom);
    };
    for (int i = 0; i < 6; ++i) print(kButtonNames[i], windows.buttons[i]);
    print("SPEEDLABEL", windows.speedLabel);
    print("SPEEDBOX", windows.speedBox);
    print("TEXTBOX", windows.textBox);
    return 0;
  } else if (command == L"centre") {
    RECT r{};
    GetWindowRect(windows.textBox, &r);
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 0;
  } else {
    return Usage();
  }
  return CheckSummary();
}
