// Where the Linux engine finds the data files it reads at run time (the
// accent dictionary's MeCab set-up, the voices, our own dictionary and
// tables): one folder, laid out the same in the build tree and installed.
#pragma once

#include <filesystem>

// The data folder, the first of:
// - $TALVORO_DATA_DIR, when set and not empty;
// - <the executable's folder>/../share/talvoro, when it exists (installed);
// - the build tree's data folder, where the build put the files (in a
//   package build: the installed folder).
std::filesystem::path TalvoroDataDirectory();

// `relative` inside the data folder ("naist-jdic",
// "voices/mei_normal.htsvoice").
std::filesystem::path TalvoroDataPath(const std::filesystem::path& relative);
