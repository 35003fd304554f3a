// Where the engine finds the data files it reads at run time (the accent
// dictionary's MeCab set-up, the voices, our own dictionary and tables):
// one folder, laid out the same in the build tree, installed and in the
// Windows zip.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The data folder, the first of:
// - $TALVORO_DATA_DIR, when set and not empty;
// - Linux: <the executable's folder>/../share/talvoro, when it exists
//   (installed); then the build tree's data folder, where the build put
//   the files (in a package build: the installed folder);
// - Windows: the folder "data" beside the executable.
// (speech/linux/data/LinuxDataDirectory.cpp,
// speech/windows/data/WindowsDataDirectory.cpp.)
std::filesystem::path TalvoroDataDirectory();

// `relative` inside the data folder ("naist-jdic",
// "voices/mei_normal.htsvoice").
std::filesystem::path TalvoroDataPath(const std::filesystem::path& relative);

// `path` as UTF-8, as MeCab and HTS Engine take file names and as messages
// show them (on Linux the file name's bytes as they are).
std::string Utf8Path(const std::filesystem::path& path);
// The path named by the UTF-8 text `utf8`.
std::filesystem::path PathFromUtf8(std::string_view utf8);
