// One JapaneseReader (MeCab with naist-jdic and the data folder's
// dictionaries) shared by every test of a suite: loading it is the slow
// part.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

class ReaderFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    createError_.clear();
    reader_ = JapaneseReader::Create(createError_).release();
    ASSERT_NE(reader_, nullptr) << createError_;
  }
  static void TearDownTestSuite() {
    delete reader_;
    reader_ = nullptr;
  }
  static std::string Read(std::string_view utf8) {
    return reader_->Read(Utf16(utf8));
  }

  inline static JapaneseReader* reader_ = nullptr;
  // What Create said while making reader_.
  inline static std::string createError_;
};
