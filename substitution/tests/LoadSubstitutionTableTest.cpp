#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "substitution/SubstitutionFile.h"
#include "substitution/SubstitutionTable.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh working directory with an empty table and a
// notifier that records the messages shown.
class LoadSubstitutionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/talvoro-load-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(directory_);
    g_substitutionTable.clear();
    SetSubstitutionMessageNotifier([this](std::u16string_view message) {
      messages_.emplace_back(message);
    });
  }
  void TearDown() override {
    SetSubstitutionMessageNotifier(nullptr);
    g_substitutionTable.clear();
    fs::current_path(previous_);
    fs::permissions(directory_, fs::perms::owner_all);
    fs::remove_all(directory_);
  }

  void WriteDataFile(std::u16string_view text) {
    std::ofstream out("DataFile.ini", std::ios::binary);
    for (const char16_t unit : text) {
      out.put(static_cast<char>(unit & 0xFF));
      out.put(static_cast<char>(unit >> 8));
    }
  }

  fs::path directory_;
  fs::path previous_;
  std::vector<std::u16string> messages_;
};

TEST_F(LoadSubstitutionTableTest, MissingFileIsCreatedEmptyWithoutAMessage) {
  EXPECT_EQ(LoadSubstitutionTable(), 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(g_substitutionTable.empty());
  ASSERT_TRUE(fs::is_regular_file("DataFile.ini"));
  EXPECT_EQ(fs::file_size("DataFile.ini"), 0u);
}

TEST_F(LoadSubstitutionTableTest, ReadsTheEntriesInFileOrderAndLeavesTheFile) {
  WriteDataFile(u"1,今日,きょう\r\n2 , 明 日 , あした , memo\r\n");
  const auto sizeBefore = fs::file_size("DataFile.ini");
  EXPECT_EQ(LoadSubstitutionTable(), 2);
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(g_substitutionTable.size(), 2u);
  EXPECT_EQ(std::u16string(g_substitutionTable[1].pattern), u"明日");
  EXPECT_EQ(std::u16string(g_substitutionTable[1].replacement), u"あした");
  EXPECT_EQ(fs::file_size("DataFile.ini"), sizeBefore);
}

TEST_F(LoadSubstitutionTableTest, ADirectoryInItsPlaceShowsTheMessageOnce) {
  fs::create_directory("DataFile.ini");  // fails for root too
  EXPECT_EQ(LoadSubstitutionTable(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], u"ファイルが開けません");
  EXPECT_TRUE(g_substitutionTable.empty());
}

TEST_F(LoadSubstitutionTableTest, AFileHeldByAnotherHolderShowsTheMessage) {
  WriteDataFile(u"1,a,b\r\n");
  const int holder = ::open("DataFile.ini", O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(LoadSubstitutionTable(), 0);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(g_substitutionTable.empty());
  ::close(holder);

  // Once the holder lets go, the file opens again.
  messages_.clear();
  EXPECT_EQ(LoadSubstitutionTable(), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LoadSubstitutionTableTest, TheLoaderReleasesTheFileBeforeReturning) {
  WriteDataFile(u"1,a,b\r\n");
  LoadSubstitutionTable();
  const int other = ::open("DataFile.ini", O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

// Root ignores file modes, so the read-only case runs as the unprivileged
// user "nobody" when the tests run as root.
TEST_F(LoadSubstitutionTableTest, AReadOnlyFileShowsTheMessage) {
  WriteDataFile(u"1,a,b\r\n");
  fs::permissions("DataFile.ini", fs::perms::owner_read |
                                      fs::perms::group_read |
                                      fs::perms::others_read);
  fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec |
                                  fs::perms::others_read |
                                  fs::perms::others_exec);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      std::_Exit(100);
    }
    const int count = LoadSubstitutionTable();
    const bool ok =
        count == 0 && messages_.size() == 1 && g_substitutionTable.empty();
    std::_Exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
