#include "speech/japanese/reading/userdict/UserDictionaryPath.h"

#include <cstdlib>

namespace {

#ifdef _WIN32
// A variable of the environment as a path, wide so that any user name
// works; empty when unset.
std::filesystem::path FromEnvironment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr || *value == L'\0') return {};
  return std::filesystem::path(value);
}

// Talvoro's folder in a part of the user's profile: the folder that
// `variable` names (APPDATA, LOCALAPPDATA), else the one it names by
// default, %USERPROFILE%\AppData\`part`.
std::filesystem::path ProfileFolder(const wchar_t* variable,
                                    const wchar_t* part) {
  std::filesystem::path folder = FromEnvironment(variable);
  if (folder.empty()) {
    const std::filesystem::path profile = FromEnvironment(L"USERPROFILE");
    if (profile.empty()) return {};
    folder = profile / L"AppData" / part;
  }
  return folder / L"Talvoro";
}
#else
// An absolute path from the environment; XDG says to ignore relative ones.
std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value != '/') return {};
  return std::filesystem::path(value);
}

std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
  std::filesystem::path folder = FromEnvironment(variable);
  if (folder.empty()) {
    const std::filesystem::path home = FromEnvironment("HOME");
    if (home.empty()) return {};
    folder = home / fallback;
  }
  return folder / "talvoro";
}
#endif

}  // namespace

std::filesystem::path UserDictionaryPath() {
#ifdef _WIN32
  const std::filesystem::path folder = ProfileFolder(L"APPDATA", L"Roaming");
#else
  const std::filesystem::path folder =
      XdgFolder("XDG_DATA_HOME", ".local/share");
#endif
  return folder.empty() ? folder : folder / "dictionary.csv";
}

std::filesystem::path UserDictionaryCacheFolder() {
  // A folder of its own: other caches of the program live beside it.
#ifdef _WIN32
  const std::filesystem::path folder = ProfileFolder(L"LOCALAPPDATA", L"Local");
#else
  const std::filesystem::path folder = XdgFolder("XDG_CACHE_HOME", ".cache");
#endif
  return folder.empty() ? folder : folder / "user-dictionary";
}
