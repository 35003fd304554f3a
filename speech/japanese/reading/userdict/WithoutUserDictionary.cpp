// The user dictionary left out of the build (TALVORO_USER_DICTIONARY off,
// the Windows build for now: its compiler process and the file's watcher
// are Linux's alone). The reading step then knows no user dictionary: the
// watcher never has a compiled one.
#include "speech/japanese/reading/userdict/UserDictionaryWatcher.h"

UserDictionaryWatcher::UserDictionaryWatcher(std::filesystem::path file,
                                             std::filesystem::path cacheFolder,
                                             Report report)
    : file_(std::move(file)),
      cacheFolder_(std::move(cacheFolder)),
      report_(std::move(report)) {}

UserDictionaryWatcher::~UserDictionaryWatcher() = default;

void UserDictionaryWatcher::Update() {}

bool UserDictionaryWatcher::Poll() { return false; }

std::filesystem::path UserDictionaryWatcher::Compiled() const { return {}; }

void UserDictionaryWatcher::Discard() {}
