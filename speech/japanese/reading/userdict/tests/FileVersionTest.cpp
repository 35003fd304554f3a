// The version of the user's file, which the watcher compares to see that it
// changed, from each platform's file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "speech/japanese/reading/userdict/FileVersion.h"

namespace {

TEST(UserDictionaryFileVersion, ChangesWithTheFileOrAnotherInItsPlace) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / u8"辞書 版";
  folder += " " + std::to_string(std::random_device()());
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / u8"辞書.csv";
  EXPECT_FALSE(FileVersionOf(file).exists);

  std::ofstream(file) << "東京,トッキョ,1\n";
  // A time each platform can set exactly (libstdc++ sets whole seconds on
  // Windows).
  const auto earlier = std::chrono::floor<std::chrono::seconds>(
                           std::filesystem::last_write_time(file)) -
                       std::chrono::hours(1);
  std::filesystem::last_write_time(file, earlier);
  const FileVersion first = FileVersionOf(file);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(first.size, std::filesystem::file_size(file));
  EXPECT_EQ(FileVersionOf(file), first);

  // An editor saving through a rename: the same size and time, another file.
  const std::filesystem::path saved = folder / "saved.tmp";
  std::ofstream(saved) << "東京,トッキョ,2\n";
  std::filesystem::last_write_time(saved, earlier);
  std::filesystem::rename(saved, file);
  const FileVersion renamed = FileVersionOf(file);
  EXPECT_EQ(renamed.size, first.size);
  EXPECT_EQ(renamed.modified, first.modified);
  EXPECT_NE(renamed, first);

  // Written again in place.
  std::ofstream(file) << "東京,トッキョ,3\n";
  EXPECT_NE(FileVersionOf(file).modified, renamed.modified);

  // A folder in its place is there (and is found unreadable later).
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_TRUE(FileVersionOf(file).exists);
  std::filesystem::remove_all(folder);
}

}  // namespace
