// Checks of Talvoro's own data files before they are trusted. MeCab and
// our parsers trust what they read: a damaged user dictionary crashed
// MeCab, a directory in place of a table aborted the program, a FIFO hung
// it and /dev/zero filled its memory. So our files (loanwords.dic,
// corrections.dic, emoji-ja.txt, ...) are used only when they are regular
// files with the size and SHA-256 that the build recorded beside them in
// data-files.sha256 (RegularFile.h reads the others, DictionaryCheck.h
// checks naist-jdic); a file left out is reported once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where the build records the size and SHA-256 of each of our data files,
// in the data folder: lines "SHA256 SIZE NAME", NAME relative to the folder.
inline constexpr char kDataFileRecord[] = "data-files.sha256";

// Empty when the data folder's own file `name` ("loanwords.dic",
// "naist-jdic/corrections.dic") is as the build made it; otherwise what
// is wrong with it. "not made by the build" when the record lists no such
// file.
std::string CheckOwnDataFile(std::string_view name);

// Whether our file `name` may be used: true when it checks out; false when
// the build did not make it (silently: the build said so) or when it is
// missing or damaged, which is reported once, naming the file and saying
// `withoutIt` (what the reading step does without it).
bool UsableOwnDataFile(std::string_view name, std::string_view withoutIt);

// The contents of our file `name` when it is usable (as UsableOwnDataFile
// decides and reports).
std::optional<std::string> ReadOwnDataFile(std::string_view name,
                                           std::string_view withoutIt);

// Tells of a data file left out: once a process for each message, to the
// handler (by default standard error, as "talvoro: MESSAGE").
void ReportDataProblem(const std::string& message);
// Whether `message` has been told already, so that a caller that meets the
// same problem as its own failure need not say it twice.
bool DataProblemReported(const std::string& message);
void SetDataProblemHandler(std::function<void(const std::string&)> handler);
