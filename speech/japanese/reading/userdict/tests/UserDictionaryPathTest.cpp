// Where the user dictionary and its compiled form are, from the
// environment, on each platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "speech/japanese/reading/userdict/UserDictionaryPath.h"

namespace {

#ifdef _WIN32
// A null value stands for a variable that is not set.
void Set(const wchar_t* name, const wchar_t* value) {
  _wputenv_s(name, value ? value : L"");  // empty removes it
}

// The dictionary belongs in the roaming folder and its compiled form in the local one. The test
// changes the environment of the whole process and leaves the three variables unset.
TEST(UserDictionaryPath, InTheRoamingProfileElseBesideTheProfile) {
  Set(L"APPDATA", L"C:\\Users\\Aiko\\AppData\\Roaming");
  Set(L"LOCALAPPDATA", L"C:\\Users\\Aiko\\AppData\\Local");
  EXPECT_EQ(UserDictionaryPath(),
            std::filesystem::path(
                L"C:\\Users\\Aiko\\AppData\\Roaming\\Talvoro\\dictionary.csv"));
  EXPECT_EQ(UserDictionaryCacheFolder(),
            std::filesystem::path(
                L"C:\\Users\\Aiko\\AppData\\Local\\Talvoro\\user-dictionary"));
  // Without the two folder variables, both paths are built from the profile folder, with
  // AppData\Roaming or AppData\Local added.
  Set(L"APPDATA", nullptr);
  Set(L"LOCALAPPDATA", nullptr);
  Set(L"USERPROFILE", L"D:\\Profiles\\藍子");
  EXPECT_EQ(
      UserDictionaryPath(),
      std::filesystem::path(
          L"D:\\Profiles\\藍子\\AppData\\Roaming\\Talvoro\\dictionary.csv"));
  EXPECT_EQ(
      UserDictionaryCacheFolder(),
      std::filesystem::path(
          L"D:\\Profiles\\藍子\\AppData\\Local\\Talvoro\\user-dictionary"));
  // With nothing to build on, the result is an empty path, not one relative to the working folder.
  Set(L"USERPROFILE", nullptr);
  EXPECT_TRUE(UserDictionaryPath().empty());
  EXPECT_TRUE(UserDictionaryCacheFolder().empty());
}
#else
void Set(const char* name, const char* value) {
  if (value) {
    // The 1 lets setenv overwrite a value; without it the second Set of the same variable below
    // would change nothing.
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// The first half holds whatever HOME is at the start, because absolute XDG folders win over it.
// The test leaves all three variables unset for the rest of the process.
TEST(UserDictionaryPath, InTheXdgFoldersElseUnderHome) {
  Set("XDG_DATA_HOME", "/data/aiko");
  Set("XDG_CACHE_HOME", "/cache/aiko");
  EXPECT_EQ(UserDictionaryPath(), "/data/aiko/talvoro/dictionary.csv");
  EXPECT_EQ(UserDictionaryCacheFolder(), "/cache/aiko/talvoro/user-dictionary");
  // Relative or empty XDG folders are ignored, as the XDG rules say.
  Set("XDG_DATA_HOME", "relative");
  Set("XDG_CACHE_HOME", "");
  // The data folder is now relative and the cache folder empty, so each expectation below covers
  // one way of falling back to HOME.
  Set("HOME", "/home/aiko");
  EXPECT_EQ(UserDictionaryPath(),
            "/home/aiko/.local/share/talvoro/dictionary.csv");
  EXPECT_EQ(UserDictionaryCacheFolder(),
            "/home/aiko/.cache/talvoro/user-dictionary");
  Set("XDG_DATA_HOME", nullptr);
  Set("XDG_CACHE_HOME", nullptr);
  // Without HOME there is no fallback left, and both functions return an empty path.
  Set("HOME", nullptr);
  EXPECT_TRUE(UserDictionaryPath().empty());
  EXPECT_TRUE(UserDictionaryCacheFolder().empty());
}
#endif

}  // namespace
