// A command line for CreateProcessW that the started program's C runtime
// (and CommandLineToArgvW) splits back into exactly the arguments given:
// Windows hands a program one string, and each program splits it itself.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One argument as written on a command line: unchanged when it holds no
// space, tab or quote; otherwise in quotes, with its quotes and the
// backslashes before them (and before the closing quote) escaped.
std::wstring QuotedArgument(std::wstring_view argument);

// `program` (in quotes: the program's name is split by other rules, and a
// path holds no quote) followed by each of `arguments`.
std::wstring CommandLine(const std::filesystem::path& program,
                         const std::vector<std::filesystem::path>& arguments);
