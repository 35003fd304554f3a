// Runs each test of LoadSubstitutionTable in a fresh working directory with
// an empty table and a notifier that records the messages shown.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "substitution/SubstitutionFile.h"
#include "substitution/SubstitutionTable.h"

namespace fs = std::filesystem;

class LoadSubstitutionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    do {
      directory_ = fs::temp_directory_path() /
                   ("talvoro-load-" + std::to_string(random()));
    } while (!fs::create_directory(directory_));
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

  // DataFile.ini in the working directory, as UTF-16LE units.
  static void WriteDataFile(std::u16string_view text) {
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
