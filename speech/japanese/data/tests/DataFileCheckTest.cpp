// The checks of data files: what is refused without being read (no
// regular file, too large), our own files against the build's record, and
// MeCab's headers of naist-jdic against the files' sizes. On Linux and
// under Wine.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/data/DictionaryCheck.h"
#include "speech/japanese/data/RegularFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kNaistJdic = TALVORO_NAIST_JDIC_DIR;

// Points the data folder's lookup at `folder` (empty: unset).
void SetDataFolder(const fs::path& folder) {
#ifdef _WIN32
  _wputenv_s(L"TALVORO_DATA_DIR", folder.c_str());
#else
  if (folder.empty()) {
    ::unsetenv("TALVORO_DATA_DIR");
  } else {
    ::setenv("TALVORO_DATA_DIR", folder.c_str(), 1);
  }
#endif
}

class DataFileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("talvoro-data-check-" + std::to_string(std::random_device()()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SetDataFolder(folder_);
  }
  void TearDown() override {
    SetDataFolder({});
    fs::remove_all(folder_);
  }
  void Write(const fs::path& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // A copy of a naist-jdic file with `edit` applied to its bytes.
  template <typename Edit>
  fs::path Damaged(const std::string& name, Edit edit) {
    std::ifstream in(kNaistJdic / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)),
                      std::istreambuf_iterator<char>());
    edit(bytes);
    Write(name, bytes);
    return folder_ / name;
  }

  fs::path folder_;
};

TEST_F(DataFileCheckTest, OnlyRegularFilesWithinTheBoundAreRead) {
  Write("table.txt", "a\tb\n");
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
#endif
  fs::create_directory(folder_ / "folder");
  struct Case {
    fs::path file;
    std::size_t bound;
    const char* problem;  // empty: read
  } cases[] = {
      {folder_ / "table.txt", 4, ""},
      {folder_ / "table.txt", 3, "larger than 3 bytes"},
      {folder_ / "absent", 100, "missing"},
      {folder_ / "folder", 100, "not a regular file"},
#ifdef _WIN32
      {"NUL", 100, "not a regular file"},  // a device
#else
      {folder_ / "fifo", 100, "not a regular file"},  // without blocking
      {"/dev/zero", 100, "not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<std::string> read =
        ReadRegularFile(c.file, c.bound, problem);
    EXPECT_EQ(problem, c.problem) << c.file;
    EXPECT_EQ(read.has_value(), *c.problem == '\0') << c.file;
  }
}

TEST_F(DataFileCheckTest, OwnFilesMustBeAsTheBuildRecordedThem) {
  // sha256 of "a\tb\n"
  const std::string digest =
      "5dd1197866f479824d9b483e1b7ae9ad3e518f3b4fd447c6b92d127dda6178c5";
  Write("table.txt", "a\tb\n");
  Write("data-files.sha256", digest + " 4 table.txt\n" + digest +
                                 " 4 other.txt\n" + digest + " 5 long.txt\n");
  EXPECT_EQ(CheckOwnDataFile("table.txt"), "");
  EXPECT_EQ(ReadOwnDataFile("table.txt", "no table"), "a\tb\n");
  Write("other.txt", "a\tc\n");
  EXPECT_EQ(CheckOwnDataFile("other.txt"),
            "damaged: its contents differ from what the build made");
  Write("long.txt", "a\tb\n");
  EXPECT_EQ(CheckOwnDataFile("long.txt"),
            "damaged: 4 bytes where the build made 5");
  EXPECT_EQ(CheckOwnDataFile("unlisted.txt"), "not made by the build");
  EXPECT_FALSE(UsableOwnDataFile("unlisted.txt", "nothing lost"));
  fs::remove(folder_ / "table.txt");
  EXPECT_EQ(CheckOwnDataFile("table.txt"), "missing");
}

TEST_F(DataFileCheckTest, DictionaryHeadersMustAgreeWithTheSizes) {
  if (!fs::exists(kNaistJdic / "sys.dic")) GTEST_SKIP() << "no naist-jdic";
  EXPECT_EQ(CheckDictionaryStructure(kNaistJdic / "sys.dic"), "");
  // unk.dic has sys.dic's format in 6 KB.
  for (const char* name : {"unk.dic", "matrix.bin", "char.bin"}) {
    EXPECT_EQ(CheckDictionaryStructure(kNaistJdic / name), "") << name;
    const auto cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
    const auto grow = [](std::string& bytes) { bytes += "more"; };
    const auto header = [](std::string& bytes) { bytes[0] ^= 0x40; };
    EXPECT_NE(CheckDictionaryStructure(Damaged(name, cut)), "") << name;
    EXPECT_NE(CheckDictionaryStructure(Damaged(name, grow)), "") << name;
    EXPECT_NE(CheckDictionaryStructure(Damaged(name, header)), "") << name;
  }
}

// The whole dictionary as MeCab will load it: trusted as it is, one file
// damaged named (through dpkg's record on Linux, by its structure on
// Windows).
TEST_F(DataFileCheckTest, SystemDictionaryNamesTheDamagedFile) {
  if (!fs::exists(kNaistJdic / "sys.dic")) GTEST_SKIP() << "no naist-jdic";
  EXPECT_EQ(CheckSystemDictionary(kNaistJdic), "");
  for (const char* name : {"sys.dic", "matrix.bin", "unk.dic"}) {
#ifdef _WIN32
    fs::copy_file(kNaistJdic / name, folder_ / name);  // Wine makes no links
#else
    fs::create_symlink(kNaistJdic / name, folder_ / name);
#endif
  }
  Damaged("char.bin", [](std::string& bytes) { bytes.resize(1000); });
  const std::string problem = CheckSystemDictionary(folder_);
  EXPECT_NE(problem.find("char.bin: damaged"), std::string::npos) << problem;
}

}  // namespace
