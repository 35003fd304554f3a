#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kCompilerName[] = "talvoro-dict-compile";
// A compile that takes longer has hung (100,000 words take about 0.2 s).
constexpr auto kLongestCompile = std::chrono::seconds(20);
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

// Waits for `child` to end until `deadline`, then kills it: how it ended
// ("failed (exit status 1)"), or empty when it succeeded.
std::string WaitForCompiler(pid_t child, Clock::time_point deadline) {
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
    return "took longer than " + std::to_string(kLongestCompile.count()) +
           " s and was stopped";
  }
  if (waited < 0) return "could not be waited for (" + ErrorText(errno) + ")";
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return {};
    return "failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return "was ended by signal " + std::to_string(WTERMSIG(status));
}

// Starts `program` with `arguments`, its standard output thrown away and
// its standard error into `errorPipe`, with no signal blocked; the error
// number when it cannot be started.
int StartCompiler(const std::filesystem::path& program,
                  std::vector<std::string> arguments, int errorPipe,
                  pid_t& child) {
  arguments.insert(arguments.begin(), program.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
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

bool CompileMecabDictionary(const std::filesystem::path& systemFolder,
                            const std::filesystem::path& source,
                            const std::filesystem::path& output,
                            std::string& error) {
  const std::filesystem::path program = DictionaryCompilerProgram();
  const std::string compiler = "the dictionary compiler " + program.string();
  // Both ends closed in any program started meanwhile; the compiler gets
  // its own copy of the writing end as its standard error.
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    error = compiler + " could not be started (" + ErrorText(errno) + ")";
    return false;
  }
  const auto deadline = Clock::now() + kLongestCompile;
  pid_t child = -1;
  const int startError = StartCompiler(
      program, {systemFolder.string(), source.string(), output.string()},
      errorPipe[1], child);
  ::close(errorPipe[1]);
  if (startError != 0) {
    ::close(errorPipe[0]);
    error = compiler + " could not be started (" + ErrorText(startError) + ")";
    return false;
  }
  std::string messages;
  ReadUntilClosed(errorPipe[0], deadline, messages);
  ::close(errorPipe[0]);
  const std::string ended = WaitForCompiler(child, deadline);
  if (ended.empty()) return true;
  while (!messages.empty() &&
         (messages.back() == '\n' || messages.back() == ' ')) {
    messages.pop_back();
  }
  error = compiler + ' ' + ended +
          (messages.empty() ? std::string() : ": " + messages);
  return false;
}
