// A second start hands its command line over and ends; WM_COPYDATA records
// of any other type are ignored, and a record's text ends with its bytes.
#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"
#include "tests/win32/driver/StandInLogReader.h"

using namespace std::chrono_literals;

namespace {

// Goes by the class alone, whatever the title and whether or not the window is visible, so a
// second instance's hidden window would be counted too.
int CountMainWindows() {
  int count = 0;
  for (HWND w = FindWindowExW(nullptr, nullptr, L"Talvoro", nullptr);
       w != nullptr; w = FindWindowExW(nullptr, w, L"Talvoro", nullptr)) {
    ++count;
  }
  return count;
}

// `bytes` is separate from `text` so that a caller can send a record shorter than its string.
// SendMessageW returns after the receiver has handled the record, which keeps `text` alive for
// long enough; the const_cast is there because lpData is not a pointer to const.
LRESULT SendRecord(HWND window, ULONG_PTR type, const std::wstring& text,
                   DWORD bytes) {
  COPYDATASTRUCT record{};
  record.dwData = type;
  record.cbData = bytes;
  record.lpData = const_cast<wchar_t*>(text.c_str());
  return SendMessageW(window, WM_COPYDATA, 0,
                      reinterpret_cast<LPARAM>(&record));
}

// Needs a first instance running, the one `windows` belongs to. `spoken` is the UTF-8 form of what
// should be read, for comparison with the log.
void SecondStart(const TalvoroWindows& windows, const std::wstring& program,
                 const std::wstring& arguments, const std::string& spoken) {
  StandInLog log;
  // The time goes into the detail of the check, where it tells a wait that ran out after 15 s
  // (code -1) from a start that failed at once (code -2).
  const auto started = std::chrono::steady_clock::now();
  const long code = RunProgram(program, arguments);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  std::string what = "no arguments";
  if (!arguments.empty()) {
    what = "\"";
    what += Utf8(arguments);
    what += "\"";
  }
  Check(code == 0, "a second start with " + what + " exits with 0",
        "exit code " + std::to_string(code) + " after " +
            std::to_string(took.count()) + " ms");
  Check(CountMainWindows() == 1, "and shows no window of its own");
  Check(WaitForText(windows.textBox, arguments, 2s),
        "the first instance's TextBox holds the handed-over text",
        Utf8(WindowText(windows.textBox)));
  const auto speak = log.WaitFor(" speak ", 3s);
  Check(speak.has_value() && Field(*speak, "text") == spoken,
        "the handed-over text is read unchanged, without substitution",
        speak ? Field(*speak, "text") : "nothing spoken");
  // Waits for the voice to be released so that this speech does not run into the next step.
  log.WaitFor("release voice", 5s);
}

}  // namespace

void HandOverChecks(const TalvoroWindows& windows,
                    const std::wstring& programPath) {
  // The double space would be lost if the command line were split into arguments and joined again.
  SecondStart(windows, programPath, L"今日 二  三", "今日 二  三");
  // An empty command line is handed over as well: the TextBox is emptied and a speak event with an
  // empty text is expected.
  SecondStart(windows, programPath, L"", "");

  StandInLog log;
  SetText(windows.textBox, L"keep");
  // The record is well formed apart from its type: "ignored" and its NUL are 8 units, so 16 bytes.
  const LRESULT ignored = SendRecord(windows.main, 2, L"ignored", 16);
  // That nothing happens cannot be waited for, so the program gets a fixed time in which a wrong
  // reaction would show.
  Pause(300ms);
  Check(ignored == 0 && WindowText(windows.textBox) == L"keep" &&
            log.Events().empty(),
        "a WM_COPYDATA record of type 2 is ignored");

  // 4 bytes are 2 units, "AB", with no NUL among them. A receiver that looked for a NUL instead of
  // going by cbData would fail here.
  const LRESULT taken = SendRecord(windows.main, 1, L"ABCDEF", 4);
  Check(taken == 0 && WaitForText(windows.textBox, L"AB", 1s),
        "a record's text ends after cbData / 2 units",
        Utf8(WindowText(windows.textBox)));
  const auto speak = log.WaitFor(" speak ", 3s);
  Check(speak.has_value() && Field(*speak, "text") == "AB",
        "and that is the text read");
  log.WaitFor("release voice", 5s);
}
