// libmecab's dictionary compiler (mecab_dict_index, what mecab-dict-index
// runs), run as a program of its own, talvoro-dict-compile: it prints its
// progress and ends its process on an error, and a process with other
// threads (the window, the synthesiser, the audio server's client) cannot
// safely run library code in a child made by fork() alone.
//
// Portable; each platform starts and waits for the program in a file of its
// own (speech/linux/userdict/, speech/windows/userdict/).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// A compile that takes longer has hung (100,000 words take about 0.2 s).
inline constexpr std::chrono::milliseconds kLongestDictionaryCompile =
    std::chrono::seconds(20);

// The compiler program:
// - Linux: the first that exists of talvoro-dict-compile beside the running
//   program (talvoro-say in the build tree), <the running program's
//   folder>/../libexec/talvoro/ (installed), and where this build put it (in
//   a package build: where it installs it);
// - Windows: talvoro-dict-compile.exe beside the running program.
std::filesystem::path DictionaryCompilerProgram();

// Compiles the CSV file `source` into `output` against the system
// dictionary in `systemFolder` (its dicrc and .def files) with the compiler
// program, stopped after kLongestDictionaryCompile. False with `error` when
// it fails: the program, how it ended and what it said.
bool CompileMecabDictionary(const std::filesystem::path& systemFolder,
                            const std::filesystem::path& source,
                            const std::filesystem::path& output,
                            std::string& error);

// What CompileMecabDictionary does, with any program and bound: runs
// `program` with `arguments`, its standard output thrown away, what it says
// on standard error kept for `error`, ended when it runs past `bound`.
bool RunDictionaryCompiler(const std::filesystem::path& program,
                           const std::vector<std::filesystem::path>& arguments,
                           std::chrono::milliseconds bound, std::string& error);

// How one run of a compiler program ended: each platform's part.
struct CompilerRun {
  // Empty when it ended with exit status 0; otherwise "could not be started
  // (REASON)", "failed (exit status N)", "was ended by signal N".
  std::string ended;
  bool stopped = false;  // it ran past the bound and was ended
  std::string messages;  // its standard error, the first 4 KiB
};
CompilerRun RunCompilerProcess(
    const std::filesystem::path& program,
    const std::vector<std::filesystem::path>& arguments,
    std::chrono::milliseconds bound);
