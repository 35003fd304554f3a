// Checks of the data files before they are trusted. MeCab and our parsers
// trust what they read: a damaged dictionary crashed MeCab, a directory in
// place of a table aborted the program, a FIFO hung it and /dev/zero
// filled its memory. So every data file is read only when it is a regular
// file, and only up to a bound; Talvoro's own files (loanwords.dic,
// corrections.dic, emoji-ja.txt, ...) only when they have the size and
// SHA-256 that the build recorded beside them in data-files.sha256; and
// the system dictionary naist-jdic only when its files are those its
// Debian package installed (the MD5 sums dpkg recorded) or, without that
// record, when MeCab's headers agree with the files' sizes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where the build records the size and SHA-256 of each of our data files,
// in the data folder: lines "SHA256 SIZE NAME", NAME relative to the folder.
inline constexpr char kDataFileRecord[] = "data-files.sha256";

// At most `maxBytes` of `file`, a regular file (a directory, FIFO or device
// in its place is refused without waiting on it); nullopt, with `problem`
// saying what is wrong ("missing", "not a regular file", ...), otherwise.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file,
                                           std::size_t maxBytes,
                                           std::string& problem);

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

// Empty when naist-jdic's files in `folder` (sys.dic, matrix.bin, char.bin,
// unk.dic) can be trusted; otherwise what is wrong, naming the file. A
// file whose MD5 was once checked is not read again while its size, times
// and inode stay the same (remembered in $XDG_CACHE_HOME/talvoro).
std::string CheckSystemDictionary(const std::filesystem::path& folder);

// Empty when MeCab's header of the naist-jdic file `file` (by its name:
// sys.dic, unk.dic, matrix.bin, char.bin) agrees with the file's size: the
// check for a dictionary that no package record vouches for.
std::string CheckDictionaryStructure(const std::filesystem::path& file);

// Tells of a data file left out: once a process for each message, to the
// handler (by default standard error, as "talvoro: MESSAGE").
void ReportDataProblem(const std::string& message);
void SetDataProblemHandler(std::function<void(const std::string&)> handler);
