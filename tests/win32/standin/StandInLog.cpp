/*
 * Appends timestamped lines to a log file that each call opens and closes itself, and offers the
 * escaping that keeps a text with line breaks on one line.
 */
#include "tests/win32/standin/StandInLog.h"

#include <mutex>
#include <string>

#include "tests/win32/Utf8.h"

namespace {

std::mutex logLock;

long long Microseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  // Whole seconds and the rest are scaled apart, as ticks times 1000000 could overflow: 25 ticks
  // at 10 per second give 2000000 + 500000.
  return now.QuadPart / frequency.QuadPart * 1000000 +
         now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

}  // namespace

void LogEvent(const std::wstring& what) {
  wchar_t path[MAX_PATH];
  const DWORD length =
      GetEnvironmentVariableW(L"TALVORO_STANDIN_LOG", path, MAX_PATH);
  // 0 means unset or empty; MAX_PATH or more means that the path did not fit.
  if (length == 0 || length >= MAX_PATH) return;
  std::lock_guard hold(logLock);
  const std::string line =
      std::to_string(Microseconds()) + " " + Utf8(what) + "\n";
  HANDLE file =
      CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
  CloseHandle(file);
}

std::wstring Escaped(const wchar_t* text) {
  std::wstring out;
  for (; text != nullptr && *text != L'\0'; ++text) {
    if (*text == L'\r') {
      out += L"\\r";
    } else if (*text == L'\n') {
      out += L"\\n";
    } else if (*text == L'\\') {
      // Doubled, so that a real backslash before an n cannot be read as an escaped LF.
      out += L"\\\\";
    } else {
      out += *text;
    }
  }
  return out;
}
