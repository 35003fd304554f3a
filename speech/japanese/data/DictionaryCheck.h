// The check of the system dictionary naist-jdic before MeCab loads it:
// MeCab trusts its files, and one damaged behind an intact start crashed
// it or read wrongly. Its files are trusted when they match the record of
// the package that installed them (on Linux the MD5 sums dpkg recorded), or,
// without that record (always on Windows, where the dictionary is ours,
// beside the program), when MeCab's headers agree with the files' sizes.
#pragma once

#include <filesystem>
#include <string>

// Empty when naist-jdic's files in `folder` (sys.dic, matrix.bin, char.bin,
// unk.dic) can be trusted; otherwise what is wrong, naming the file. On
// Linux a file whose MD5 was once checked is not read again while its
// inode, size and times stay the same (remembered in
// $XDG_CACHE_HOME/talvoro).
std::string CheckSystemDictionary(const std::filesystem::path& folder);

// Empty when MeCab's header of the naist-jdic file `file` (by its name:
// sys.dic, unk.dic, matrix.bin, char.bin) agrees with the file's size.
std::string CheckDictionaryStructure(const std::filesystem::path& file);
