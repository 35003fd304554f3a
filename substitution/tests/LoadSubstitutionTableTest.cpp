/*
 * Checks what LoadSubstitutionTable returns, shows and leaves on disk when DataFile.ini is
 * missing, readable or blocked by a directory. The fixture gives each test its own working
 * directory, so the relative file name never meets another test's file.
 */
#include <gtest/gtest.h>

#include <string>

#include "substitution/tests/DataFileFixture.h"

namespace {

TEST_F(LoadSubstitutionTableTest, MissingFileIsCreatedEmptyWithoutAMessage) {
  EXPECT_EQ(LoadSubstitutionTable(), 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(g_substitutionTable.empty());
  ASSERT_TRUE(fs::is_regular_file("DataFile.ini"));
  EXPECT_EQ(fs::file_size("DataFile.ini"), 0u);
}

TEST_F(LoadSubstitutionTableTest, ReadsTheEntriesInFileOrderAndLeavesTheFile) {
  // Spaces go even inside a field, so the second pattern loads as 明日, and its fourth field is
  // ignored.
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

}  // namespace
