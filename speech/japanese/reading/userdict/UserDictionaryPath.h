// Where the user's own dictionary lives, and where its compiled form is
// kept. Portable: the Windows program finds the same file in the profile.
#pragma once

#include <filesystem>

// The file the user edits:
// - Linux: $XDG_DATA_HOME/talvoro/dictionary.csv, XDG_DATA_HOME defaulting
//   to ~/.local/share;
// - Windows: %APPDATA%\Talvoro\dictionary.csv (the roaming part of the
//   user's profile).
// Empty when neither the variables nor a home folder are known.
std::filesystem::path UserDictionaryPath();

// The folder for the compiled dictionary, which can be made again at any
// time: $XDG_CACHE_HOME/talvoro/user-dictionary (under ~/.cache) on Linux,
// %LOCALAPPDATA%\Talvoro\user-dictionary on Windows. Empty when unknown.
std::filesystem::path UserDictionaryCacheFolder();
