/*
 * Runs the dictionary compiler as a separate process and turns the way it ended into a success
 * flag or one error message. CompileMecabDictionary supplies the program, the argument order and
 * the time limit; RunDictionaryCompiler hands them to the platform's RunCompilerProcess and words
 * the result.
 */
#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"

#include <cstdio>

namespace {

// The bound in seconds, as a person reads it: "20", "0.5".
std::string Seconds(std::chrono::milliseconds bound) {
  char text[32];
  std::snprintf(text, sizeof text, "%g",
                static_cast<double>(bound.count()) / 1000.0);
  return text;
}

}  // namespace

bool RunDictionaryCompiler(const std::filesystem::path& program,
                           const std::vector<std::filesystem::path>& arguments,
                           std::chrono::milliseconds bound,
                           std::string& error) {
  CompilerRun run = RunCompilerProcess(program, arguments, bound);
  // This must come before the test for success: it gives a stopped run a non-empty ending,
  // whatever the platform reported for it. `error` is left untouched on success.
  if (run.stopped) {
    run.ended = "took longer than " + Seconds(bound) + " s and was stopped";
  }
  if (run.ended.empty()) return true;
  std::string& messages = run.messages;
  // Trailing line ends would otherwise break up the message that callers show.
  while (!messages.empty() &&
         (messages.back() == '\n' || messages.back() == '\r' ||
          messages.back() == ' ')) {
    messages.pop_back();
  }
  error = "the dictionary compiler " + program.string() + ' ' + run.ended +
          (messages.empty() ? std::string() : ": " + messages);
  return false;
}

bool CompileMecabDictionary(const std::filesystem::path& systemFolder,
                            const std::filesystem::path& source,
                            const std::filesystem::path& output,
                            std::string& error) {
  return RunDictionaryCompiler(DictionaryCompilerProgram(),
                               {systemFolder, source, output},
                               kLongestDictionaryCompile, error);
}
