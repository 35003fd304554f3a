// Keeps the compiled form of the user's dictionary file up to date while a
// program runs: compiled at start when the file is new or changed (kept in
// the cache folder under a name made from its contents, so an unchanged
// file is never compiled twice), then looked at again at most every 200 ms
// by the reading step and compiled in the background when it changed, so
// that speech goes on with the old dictionary meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "speech/japanese/reading/userdict/FileVersion.h"

class UserDictionaryWatcher {
 public:
  // Where messages go: bad lines ("FILE:LINE: ..."), and once a file that
  // cannot be read or compiled.
  using Report = std::function<void(const std::string& message)>;

  UserDictionaryWatcher(std::filesystem::path file,
                        std::filesystem::path cacheFolder, Report report);
  ~UserDictionaryWatcher();  // waits for a compile under way
  UserDictionaryWatcher(const UserDictionaryWatcher&) = delete;
  UserDictionaryWatcher& operator=(const UserDictionaryWatcher&) = delete;

  // Brings the compiled dictionary up to date now, in this thread.
  void Update();

  // Quick, for each clause: true once for each compiled dictionary that a
  // background compile made since the last call (then see Compiled()).
  bool Poll();

  // The compiled dictionary to load beside the built-in ones; empty when
  // there is none (no file, no good line, or a file that cannot be read).
  std::filesystem::path Compiled() const;

  // MeCab cannot load the compiled dictionary: it is removed (reported), so
  // that Update() or the next Poll() compiles the file again; the same one
  // failing again is only left aside. Compiled() is then empty.
  void Discard();

 private:
  // Compiles the file as it is now: the dictionary to load, or empty.
  std::filesystem::path CompileNow();
  void ReportFailure(const std::string& message);
  void StartBackgroundCompile();

  const std::filesystem::path file_;
  const std::filesystem::path cacheFolder_;
  const Report report_;

  mutable std::mutex mutex_;  // guards what follows
  std::filesystem::path compiled_;
  std::uint64_t generation_ = 0;  // counts compiled_ changes
  std::uint64_t taken_ = 0;       // generation_ at the last Poll
  FileVersion seen_;              // the file when last compiled
  std::chrono::steady_clock::time_point lastLook_;
  bool compiling_ = false;
  bool again_ = false;               // the file changed during the compile
  std::string lastFailure_;          // reported once
  std::filesystem::path discarded_;  // the last compiled file discarded
  std::thread compiler_;
};
