// The dictionary compiler run as a process of its own, on each platform:
// paths with Japanese characters and spaces reach it intact, its result is
// the reference build's byte for byte, what it says on a bad line reaches
// the caller, and one that hangs is ended at the bound.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"

namespace {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder with a Japanese name and a space for each test, where a
// user's profile or the program's folder may well be.
class UserDictionaryCompilerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() / u8"ユーザー 辞書";
    work_ += " " + std::to_string(std::random_device()());
    std::filesystem::create_directories(work_);
  }
  void TearDown() override { std::filesystem::remove_all(work_); }

  const std::filesystem::path system_ = u8"" TALVORO_TEST_SYSTEM_FOLDER;
  std::filesystem::path work_;
};

TEST_F(UserDictionaryCompilerProcess, CompilesAsTheReferenceBuildInJapanese) {
  const std::string reference = Contents(TALVORO_TEST_REFERENCE);
  ASSERT_GT(reference.size(), 1000u) << "no reference dictionary";
  const std::filesystem::path source = work_ / u8"単語 一覧.csv";
  const std::filesystem::path output = work_ / u8"辞書 出力.dic";
  std::filesystem::copy_file(TALVORO_TEST_WORDS, source);
  std::string error;
  ASSERT_TRUE(CompileMecabDictionary(system_, source, output, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_TRUE(Contents(output) == reference)
      << output.string() << " differs from " << TALVORO_TEST_REFERENCE;
}

TEST_F(UserDictionaryCompilerProcess, ABadLineReachesTheCallerWithTheLine) {
  const std::filesystem::path source = work_ / u8"壊れた 辞書.csv";
  std::ofstream(source) << "東京,,,3000,名詞,固有名詞,地域,一般,*,*,東京,"
                           "トッキョ,トッキョ,1/3,C1\n"
                           "壊れた行,トッキョ\n";
  std::string error;
  EXPECT_FALSE(
      CompileMecabDictionary(system_, source, work_ / "out.dic", error));
  const std::string compiler =
      "the dictionary compiler " + DictionaryCompilerProgram().string();
  EXPECT_TRUE(error.starts_with(compiler + " failed (exit status ")) << error;
  EXPECT_TRUE(error.ends_with("format error: 壊れた行")) << error;
}

TEST_F(UserDictionaryCompilerProcess, OneThatCannotBeStartedSaysWhy) {
  const std::filesystem::path missing = work_ / u8"ない コンパイラ.exe";
  std::string error;
  EXPECT_FALSE(
      RunDictionaryCompiler(missing, {work_}, std::chrono::seconds(5), error));
  EXPECT_TRUE(error.starts_with("the dictionary compiler " + missing.string() +
                                " could not be started ("))
      << error;
}

TEST_F(UserDictionaryCompilerProcess, OneThatDoesNotEndIsStoppedAtTheBound) {
  const std::filesystem::path ticks = work_ / u8"進み 具合.txt";
  const auto bound = std::chrono::milliseconds(500);
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  EXPECT_FALSE(RunDictionaryCompiler(
      std::filesystem::path(u8"" TALVORO_TEST_ENDLESS_COMPILER), {ticks}, bound,
      error));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, bound);
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_TRUE(error.ends_with(
      " took longer than 0.5 s and was stopped: compiling for ever"))
      << error;
  // Ended, not only left behind: its file stops growing.
  ASSERT_TRUE(std::filesystem::exists(ticks)) << "it never ran";
  const auto ticked = std::filesystem::file_size(ticks);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(std::filesystem::file_size(ticks), ticked);
}

}  // namespace
