// Holding and refusing DataFile.ini on POSIX systems, where the loader's
// exclusive access is an flock() lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "substitution/tests/DataFileFixture.h"

namespace {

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
