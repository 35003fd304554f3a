// talvoro-say's commands on the user's dictionary (UserDictionaryPath()):
// add, remove, list, import and check words.
#pragma once

#include <string>
#include <vector>

struct DictionaryCommand {
  std::vector<std::string> add;  // SURFACE READING ACCENT
  std::string remove;            // SURFACE
  bool list = false;
  std::string import;  // FILE
  bool check = false;
  std::string partOfSpeech;  // for add
  int priority = 5;          // for add

  // How many of the commands are given.
  int Count() const {
    return !add.empty() + !remove.empty() + list + !import.empty() + check;
  }
  bool Given() const { return Count() > 0; }
};

// Runs the command; the exit code (0 done, 1 output error, 2 bad words,
// lines or files).
int RunDictionaryCommand(const DictionaryCommand& command);
