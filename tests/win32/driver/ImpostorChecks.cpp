// The hand-over as a second start sends it: any top-level window titled
// "Talvoro" counts as the running instance, and gets one WM_COPYDATA record
// of type 1 whose cbData counts the text and its NUL in bytes.
#include <string>
#include <vector>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"

using namespace std::chrono_literals;

namespace {

// `data` is a copy because the memory behind lpData is valid only while WM_COPYDATA is being
// handled, and the checks run later.
struct Received {
  int records = 0;
  ULONG_PTR type = 0;
  DWORD bytes = 0;
  std::vector<wchar_t> data;
};
// Shared by the window procedure, which fills it, and HandOverTo, which resets and reads it. Both
// run on one thread, the procedure while RunProgram serves messages, so no lock is needed.
Received received;

LRESULT CALLBACK Impostor(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Counted rather than flagged, so that a second record for the same start fails the check.
    ++received.records;
    received.type = record->dwData;
    received.bytes = record->cbData;
    const auto* units = static_cast<const wchar_t*>(record->lpData);
    received.data.assign(units, units + record->cbData / sizeof(wchar_t));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void HandOverTo(HWND impostor, const std::wstring& programPath,
                const std::wstring& arguments) {
  // Must come before the start; otherwise the record of the previous start would be counted again.
  received = Received{};
  // The impostor can answer because RunProgram serves this thread's windows while it waits.
  const long code = RunProgram(programPath, arguments);
  const std::string what = arguments.empty()
                               ? std::string("an empty command line")
                               : Utf8(arguments);
  Check(code == 0,
        "a start finding a window titled Talvoro exits with 0 (" + what + ")",
        "exit code " + std::to_string(code));
  // The search is by class with any title. The impostor's own class is TalvoroImpostor, so it is
  // not taken for a main window of the program.
  Check(FindWindowW(L"Talvoro", nullptr) == nullptr && IsWindow(impostor),
        "and makes no window of its own");
  // One unit more than the text, for the NUL. The first text has 13 units, so 14 units and a
  // cbData of 28 are expected; the empty one gives 1 unit and 2 bytes.
  const std::size_t units = arguments.size() + 1;
  Check(received.records == 1 && received.type == 1 &&
            received.bytes == units * sizeof(wchar_t),
        "it sends one record of type 1 with cbData (length + 1) x 2",
        std::to_string(received.records) + " records, type " +
            std::to_string(received.type) + ", cbData " +
            std::to_string(received.bytes));
  // The size is compared first because the other two conditions read from `data`. As `units` is at
  // least 1, back() then has an element to return.
  Check(received.data.size() == units &&
            std::wstring(received.data.data(), arguments.size()) == arguments &&
            received.data.back() == L'\0',
        "carrying the command-line tail as it is, NUL-terminated");
}

}  // namespace

// No real Talvoro may run meanwhile, or its window would fail the check that none of that class
// exists. The impostor is not shown, which does not hide it from a search by title.
void ImpostorChecks(const std::wstring& programPath) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Impostor;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TalvoroImpostor";
  RegisterClassW(&windowClass);
  const HWND impostor =
      CreateWindowExW(0, L"TalvoroImpostor", L"Talvoro", WS_POPUP, 0, 0, 1, 1,
                      nullptr, nullptr, windowClass.hInstance, nullptr);
  // Double spaces, quotes and characters beyond ASCII would come out changed if the tail were
  // parsed or converted on its way.
  HandOverTo(impostor, programPath, L"abc  \"def\" 日本");
  HandOverTo(impostor, programPath, L"");
  DestroyWindow(impostor);
}
