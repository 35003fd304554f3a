// libmecab's dictionary compiler (mecab_dict_index, what mecab-dict-index
// runs), run as a program of its own, talvoro-dict-compile: it prints its
// progress and ends its process on an error, and a process with other
// threads (the window, the synthesiser, the audio server's client) cannot
// safely run library code in a child made by fork() alone.
#pragma once

#include <filesystem>
#include <string>

// The compiler program, the first that exists of:
// - talvoro-dict-compile beside the running program (talvoro-say in the
//   build tree);
// - <the running program's folder>/../libexec/talvoro/ (installed);
// - where this build put it (in a package build: where it installs it).
std::filesystem::path DictionaryCompilerProgram();

// Compiles the CSV file `source` into `output` against the system
// dictionary in `systemFolder` (its dicrc and .def files), with the
// compiler program started by posix_spawn and stopped after 20 s. False
// with `error` when it fails: the program, how it ended and what it said.
bool CompileMecabDictionary(const std::filesystem::path& systemFolder,
                            const std::filesystem::path& source,
                            const std::filesystem::path& output,
                            std::string& error);
