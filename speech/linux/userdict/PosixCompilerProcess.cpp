// The dictionary compiler's process on POSIX: started by posix_spawn, its
// standard error read through a pipe, killed at the bound.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kCompilerName[] = "talvoro-dict-compile";
// What is kept of the compiler's messages.
constexpr std::size_t kLongestMessages = 4096;

std::string ErrorText(int code) {
  return std::error_code(code, std::generic_category()).message();
}

// Reads `fd` into `messages` until its other end is closed or `deadline`.
void ReadUntilClosed(int fd, Clock::time_point deadline,
                     std::string& messages) {
  char buffer[512];
  while (true) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    if (messages.size() < kLongestMessages) {
      messages.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

// Waits for `child` to end until `deadline`, then kills it.
void WaitForCompiler(pid_t child, Clock::time_point deadline,
                     CompilerRun& run) {
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(child, &status, WNOHANG)) == 0 &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (waited == 0) {
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.stopped = true;
  } else if (waited < 0) {
    run.ended = "could not be waited for (" + ErrorText(errno) + ")";
  } else if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) != 0) {
      run.ended =
          "failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    }
  } else {
    run.ended = "was ended by signal " + std::to_string(WTERMSIG(status));
  }
}

// Starts `program` with `arguments`, its standard output thrown away and
// its standard error into `errorPipe`, with no signal blocked; the error
// number when it cannot be started.
int StartCompiler(const std::filesystem::path& program,
                  const std::vector<std::filesystem::path>& arguments,
                  int errorPipe, pid_t& child) {
  std::vector<std::string> texts = {program.string()};
  for (const std::filesystem::path& argument : arguments) {
    texts.push_back(argument.string());
  }
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int result = ::posix_spawn(&child, program.c_str(), &actions,
                                   &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace

std::filesystem::path DictionaryCompilerProgram() {
  std::error_code error;
  const std::filesystem::path executable =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path folder = executable.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / kCompilerName,
          folder.parent_path() / "libexec" / "talvoro" / kCompilerName}) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return TALVORO_DICT_COMPILER;
}

CompilerRun RunCompilerProcess(
    const std::filesystem::path& program,
    const std::vector<std::filesystem::path>& arguments,
    std::chrono::milliseconds bound) {
  CompilerRun run;
  // Both ends closed in any program started meanwhile; the compiler gets
  // its own copy of the writing end as its standard error.
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    run.ended = "could not be started (" + ErrorText(errno) + ")";
    return run;
  }
  const auto deadline = Clock::now() + bound;
  pid_t child = -1;
  const int startError = StartCompiler(program, arguments, errorPipe[1], child);
  ::close(errorPipe[1]);
  if (startError != 0) {
    ::close(errorPipe[0]);
    run.ended = "could not be started (" + ErrorText(startError) + ")";
    return run;
  }
  ReadUntilClosed(errorPipe[0], deadline, run.messages);
  ::close(errorPipe[0]);
  WaitForCompiler(child, deadline, run);
  return run;
}
