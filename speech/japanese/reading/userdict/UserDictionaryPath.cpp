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
  std::filesystem::path roaming = FromEnvironment(L"APPDATA");
  if (roaming.empty()) {
    const std::filesystem::path profile = FromEnvironment(L"USERPROFILE");
    if (profile.empty()) return {};
    roaming = profile / L"AppData" / L"Roaming";
  }
  return roaming / L"Talvoro" / L"dictionary.csv";
#else
  const std::filesystem::path folder =
      XdgFolder("XDG_DATA_HOME", ".local/share");
  return folder.empty() ? folder : folder / "dictionary.csv";
#endif
}

std::filesystem::path UserDictionaryCacheFolder() {
#ifdef _WIN32
  std::filesystem::path local = FromEnvironment(L"LOCALAPPDATA");
  if (local.empty()) {
    const std::filesystem::path profile = FromEnvironment(L"USERPROFILE");
    if (profile.empty()) return {};
    local = profile / L"AppData" / L"Local";
  }
  return local / L"Talvoro" / L"user-dictionary";
#else
  // A folder of its own: other caches of the program live beside it.
  const std::filesystem::path folder = XdgFolder("XDG_CACHE_HOME", ".cache");
  return folder.empty() ? folder : folder / "user-dictionary";
#endif
}
