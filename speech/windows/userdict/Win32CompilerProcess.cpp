// The dictionary compiler's process on Windows: started by CreateProcessW
// without a console window, its standard error read through a pipe, ended
// at the bound.
#include <windows.h>

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"
#include "speech/windows/userdict/WindowsCommandLine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kCompilerName[] = L"talvoro-dict-compile.exe";
// What is kept of the compiler's messages.
constexpr std::size_t kLongestMessages = 4096;
// How often the pipe is looked at while the compiler runs.
constexpr DWORD kPipeLookMs = 5;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  bool valid() const {
    return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
  }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The system's text for an error code, in UTF-8 without its full stop.
std::string ErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = length > 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' ||
                           wide.back() == L' ' || wide.back() == L'.')) {
    wide.pop_back();
  }
  if (wide.empty()) return "error " + std::to_string(code);
  std::string utf8;
  utf8::unchecked::utf16to8(wide.begin(), wide.end(), std::back_inserter(utf8));
  return utf8;
}

// Reads what `pipe` holds now, without waiting, into `messages`; false once
// its writing end is closed and it is empty.
bool ReadAvailable(HANDLE pipe, std::string& messages) {
  while (true) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
      return false;
    }
    if (available == 0) return true;
    char buffer[512];
    DWORD read = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer),
                  &read, nullptr) ||
        read == 0) {
      return false;
    }
    if (messages.size() < kLongestMessages) messages.append(buffer, read);
  }
}

// How a process that ended with `code` is described ("" for success).
std::string DescribeExit(DWORD code) {
  if (code == 0) return {};
  // NTSTATUS errors (0xC0000005, an access violation): the process crashed.
  if ((code & 0xF0000000) == 0xC0000000) {
    char hex[16];
    wsprintfA(hex, "0x%08lX", static_cast<unsigned long>(code));
    return std::string("was ended by exception ") + hex;
  }
  return "failed (exit status " + std::to_string(static_cast<int>(code)) + ")";
}

// A list of the handles the compiler inherits, and only those: another
// thread may start a program at the same time with handles of its own.
class InheritedHandles {
 public:
  InheritedHandles(HANDLE first, HANDLE second) : handles_{first, second} {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_ = std::make_unique<char[]>(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    made_ = list;
    if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                  handles_, sizeof handles_, nullptr,
                                  nullptr)) {
      list_ = list;
    }
  }
  ~InheritedHandles() {
    if (made_ != nullptr) DeleteProcThreadAttributeList(made_);
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  HANDLE handles_[2];
  std::unique_ptr<char[]> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST made_ = nullptr;  // initialised
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;  // and holding the handles
};

// Waits for `process` until `deadline`, reading `errorPipe` meanwhile, and
// ends it at the deadline.
void WaitForCompiler(HANDLE process, HANDLE errorPipe,
                     Clock::time_point deadline, CompilerRun& run) {
  bool open = true;
  while (true) {
    if (open) open = ReadAvailable(errorPipe, run.messages);
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    const DWORD wait =
        open ? std::min<DWORD>(kPipeLookMs, static_cast<DWORD>(left.count()))
             : static_cast<DWORD>(left.count());
    if (WaitForSingleObject(process, wait) == WAIT_OBJECT_0) {
      // What it wrote last is still in the pipe.
      if (open) ReadAvailable(errorPipe, run.messages);
      DWORD code = 0;
      if (!GetExitCodeProcess(process, &code)) {
        run.ended =
            "could not be waited for (" + ErrorText(GetLastError()) + ")";
      } else {
        run.ended = DescribeExit(code);
      }
      return;
    }
  }
  TerminateProcess(process, 1);
  WaitForSingleObject(process, 5000);
  run.stopped = true;
}

}  // namespace

std::filesystem::path DictionaryCompilerProgram() {
  std::wstring executable(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(
        nullptr, executable.data(), static_cast<DWORD>(executable.size()));
    if (length == 0) return kCompilerName;
    if (length < executable.size()) {
      executable.resize(length);
      break;
    }
    executable.resize(executable.size() * 2);  // cut short: a longer path
  }
  return std::filesystem::path(executable).parent_path() / kCompilerName;
}

CompilerRun RunCompilerProcess(
    const std::filesystem::path& program,
    const std::vector<std::filesystem::path>& arguments,
    std::chrono::milliseconds bound) {
  CompilerRun run;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  Handle errorRead, errorWrite;
  if (!CreatePipe(errorRead.out(), errorWrite.out(), &inheritable, 0) ||
      !SetHandleInformation(errorRead.get(), HANDLE_FLAG_INHERIT, 0)) {
    run.ended = "could not be started (" + ErrorText(GetLastError()) + ")";
    return run;
  }
  // Its standard input and output: the null device.
  Handle nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr));
  if (!nothing.valid()) {
    run.ended = "could not be started (" + ErrorText(GetLastError()) + ")";
    return run;
  }
  const InheritedHandles inherited(nothing.get(), errorWrite.get());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nothing.get();
  startup.StartupInfo.hStdOutput = nothing.get();
  startup.StartupInfo.hStdError = errorWrite.get();
  startup.lpAttributeList = inherited.list();
  // The compiler is a console program: without CREATE_NO_WINDOW a console
  // window would flash up over Talvoro's.
  DWORD flags = CREATE_NO_WINDOW;
  startup.StartupInfo.cb = sizeof startup.StartupInfo;
  if (inherited.list() != nullptr) {
    flags |= EXTENDED_STARTUPINFO_PRESENT;
    startup.StartupInfo.cb = sizeof startup;
  }
  std::wstring commandLine = CommandLine(program, arguments);
  PROCESS_INFORMATION started{};
  const auto deadline = Clock::now() + bound;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                      TRUE, flags, nullptr, nullptr, &startup.StartupInfo,
                      &started)) {
    run.ended = "could not be started (" + ErrorText(GetLastError()) + ")";
    return run;
  }
  const Handle process(started.hProcess);
  CloseHandle(started.hThread);
  // Only the compiler holds the writing end now: the pipe ends with it.
  errorWrite.Close();
  nothing.Close();
  WaitForCompiler(process.get(), errorRead.get(), deadline, run);
  return run;
}
