// DataFile.ini as the Windows program opens it: created empty when missing,
// and, when another program holds it open, the message "ファイルが開けません"
// before the main window, after which the window opens with an empty table.
#include <filesystem>
#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"
#include "tests/win32/driver/StandInLogReader.h"

using namespace std::chrono_literals;

namespace {

// Both handles stay null when CreateProcessW fails. EndWithExitButton closes the pair, so a
// Started is of no use after it.
struct Started {
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
};

// The quoted path is the whole command line, so the program starts with no arguments, and `folder`
// becomes its current directory, which decides where a relative DataFile.ini is looked for. The
// command line is a local string because CreateProcessW may write into that buffer.
Started Start(const std::wstring& programPath, const std::wstring& folder) {
  std::wstring commandLine = L"\"" + programPath + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, folder.c_str(), &startup, &process)) {
    return {};
  }
  return {process.hProcess, process.hThread};
}

// Ends the program with its EXIT button; its exit code, or -1.
long EndWithExitButton(const Started& started) {
  // This value survives when the window does not come within 10 s or the process does not end
  // within 10 s of the click, so the callers' comparison with 0 fails in both cases.
  long code = -1;
  TalvoroWindows windows;
  if (FindTalvoro(windows, 10s)) {
    SendMessageW(windows.buttons[5], BM_CLICK, 0, 0);
    // The exit code is read after the process handle is signalled; before that GetExitCodeProcess
    // would give STILL_ACTIVE (259) instead of a result.
    if (WaitForSingleObject(started.process, 10000) == WAIT_OBJECT_0) {
      DWORD exitCode = 0;
      GetExitCodeProcess(started.process, &exitCode);
      code = static_cast<long>(exitCode);
    }
  }
  CloseHandle(started.thread);
  CloseHandle(started.process);
  return code;
}

// A top-level dialog (a message box) that shows `text`.
HWND FindMessageBox(const std::wstring& text,
                    std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // #32770 is the system's dialog class, and a null parent makes FindWindowExW walk the
    // top-level windows. Other dialogs may be open, so a box counts when one of its Static
    // children holds exactly `text`; a box's icon is a Static too, hence the inner loop.
    for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
         box != nullptr;
         box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
      for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr);
           child != nullptr;
           child = FindWindowExW(box, child, L"Static", nullptr)) {
        if (WindowText(child) == text) return box;
      }
    }
    // The deadline is tested after a full scan, so a timeout of 0 still looks once. MissingFile
    // relies on this to ask whether a box is there now.
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    Pause(20ms);
  }
}

// Works in a subfolder of its own, so the DataFile.ini of the current directory, which
// FileHeldOpen needs, is left alone. The remove clears what an earlier run made.
void MissingFile(const std::wstring& programPath) {
  const std::filesystem::path folder =
      std::filesystem::current_path() / L"fresh";
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / L"DataFile.ini");
  const Started started = Start(programPath, folder.wstring());
  TalvoroWindows windows;
  const bool opened = FindTalvoro(windows, 10s);
  // The box is looked for after the window has come, so one look without waiting is enough: the
  // message belongs before the main window.
  Check(opened && FindMessageBox(L"ファイルが開けません", 0ms) == nullptr,
        "without DataFile.ini the window opens with no message");
  // With an error_code a missing file becomes a failed check; the other overload of file_size
  // would throw and end the driver.
  std::error_code error;
  const auto size = std::filesystem::file_size(folder / L"DataFile.ini", error);
  Check(!error && size == 0, "and an empty DataFile.ini is made there");
  Check(EndWithExitButton(started) == 0, "the program then ends with 0");
}

// Needs a DataFile.ini in the current directory, since OPEN_EXISTING makes none. The share mode 0
// makes other attempts to open the file fail until the handle is closed, and the program is
// started in the same directory so that it meets this very file.
void FileHeldOpen(const std::wstring& programPath) {
  const HANDLE held =
      CreateFileW(L"DataFile.ini", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!Check(held != INVALID_HANDLE_VALUE,
             "the test holds DataFile.ini open, sharing nothing")) {
    return;
  }
  const Started started =
      Start(programPath, std::filesystem::current_path().wstring());
  const HWND box = FindMessageBox(L"ファイルが開けません", 10s);
  Check(box != nullptr && GetWindow(box, GW_OWNER) == nullptr,
        "the program says \"ファイルが開けません\" in a box of its own");
  // FindWindowW finds hidden windows too, so a main window that exists already is accepted as long
  // as it is not visible.
  const HWND main = FindWindowW(L"Talvoro", L"Talvoro");
  Check(main == nullptr || !IsWindowVisible(main),
        "before its main window is shown");
  // The file is released before OK is pressed. The unchanged 今日 further down therefore also shows
  // that the program goes on with its empty table, though the file could be opened by then.
  CloseHandle(held);
  if (box != nullptr) {
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  }
  TalvoroWindows windows;
  if (Check(FindTalvoro(windows, 10s), "after OK the main window opens")) {
    StandInLog log;
    SetText(windows.textBox, L"今日");
    SendMessageW(windows.buttons[0], BM_CLICK, 0, 0);
    const auto speak = log.WaitFor(" speak ", 5s);
    Check(speak.has_value() && Field(*speak, "text") == "今日",
          "with an empty table: Read speaks the text unchanged",
          speak ? Field(*speak, "text") : "nothing spoken");
    // Lets the speech finish before EXIT is pressed. The result is not checked, as this is a wait
    // and not a test.
    log.WaitFor("release voice", 5s);
  }
  Check(EndWithExitButton(started) == 0, "the program then ends with 0");
}

}  // namespace

// The order keeps one program running at a time: MissingFile ends its own before the next starts.
// FindTalvoro goes by class and title and could not tell two instances apart.
void DataFileChecks(const std::wstring& programPath) {
  MissingFile(programPath);
  FileHeldOpen(programPath);
}
