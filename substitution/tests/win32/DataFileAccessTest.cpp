// Holding and refusing DataFile.ini on Windows, where the loader opens it
// for reading and writing with a share mode of 0.
#include <windows.h>

#include <gtest/gtest.h>

#include "substitution/tests/DataFileFixture.h"

namespace {

// DataFile.ini opened by the test, with the given access and share mode.
class Holder {
 public:
  Holder(DWORD access, DWORD share)
      : handle_(CreateFileW(L"DataFile.ini", access, share, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(LoadSubstitutionTableTest, AFileHeldByAnotherHolderShowsTheMessage) {
  WriteDataFile(u"1,a,b\r\n");
  {
    // Even a reader that lets others read and write keeps the loader out:
    // its share mode of 0 admits no other holder at all.
    Holder holder(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(holder.Opened());
    EXPECT_EQ(LoadSubstitutionTable(), 0);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(g_substitutionTable.empty());
  }

  // Once the holder lets go, the file opens again.
  messages_.clear();
  EXPECT_EQ(LoadSubstitutionTable(), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LoadSubstitutionTableTest, TheLoaderReleasesTheFileBeforeReturning) {
  WriteDataFile(u"1,a,b\r\n");
  LoadSubstitutionTable();
  const Holder other(GENERIC_READ | GENERIC_WRITE, 0);
  EXPECT_TRUE(other.Opened());
}

TEST_F(LoadSubstitutionTableTest, AReadOnlyFileShowsTheMessage) {
  WriteDataFile(u"1,a,b\r\n");
  ASSERT_TRUE(SetFileAttributesW(L"DataFile.ini", FILE_ATTRIBUTE_READONLY));
  if (Holder(GENERIC_WRITE, 0).Opened()) {
    SetFileAttributesW(L"DataFile.ini", FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this system lets a read-only file be opened for "
                    "writing (Wine run by root maps the attribute to file "
                    "modes, which root ignores)";
  }
  const int count = LoadSubstitutionTable();
  SetFileAttributesW(L"DataFile.ini", FILE_ATTRIBUTE_NORMAL);  // to remove it
  EXPECT_EQ(count, 0);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(g_substitutionTable.empty());
}

}  // namespace
