#include "speech/japanese/reading/userdict/UserDictionaryWatcher.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/Sha256.h"
#include "speech/japanese/reading/MecabAnalyzer.h"
#include "speech/japanese/reading/userdict/BuiltInReadings.h"
#include "speech/japanese/reading/userdict/DictionaryCompilerProcess.h"
#include "speech/japanese/reading/userdict/FileVersion.h"
#include "speech/japanese/reading/userdict/UserDictionaryCompiler.h"
#include "speech/japanese/reading/userdict/UserDictionaryFile.h"

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(200);
// Changed whenever the compiled form of the same file changes.
constexpr std::string_view kCompiledFormat = "talvoro user dictionary 4";
constexpr std::string_view kCompiledPrefix = "dictionary-";

// The compiled file's name: from the file's contents, our format and the
// system dictionary it was compiled against.
std::string CompiledName(std::string_view text,
                         const std::filesystem::path& systemFolder) {
  std::error_code error;
  const std::filesystem::path sysDic = systemFolder / "sys.dic";
  const std::string system =
      std::to_string(std::filesystem::file_size(sysDic, error)) + ':' +
      std::to_string(std::filesystem::last_write_time(sysDic, error)
                         .time_since_epoch()
                         .count());
  Sha256 hash;
  for (std::string_view part : {kCompiledFormat, std::string_view(system),
                                std::string_view("\n"), text}) {
    hash.Add(part);
  }
  // 12 bytes of the digest tell every version apart.
  const Sha256::Digest digest = hash.Finish();
  return std::string(kCompiledPrefix) + HexDigest(digest.data(), 12) + ".dic";
}

std::string HexNumber(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Compiled dictionaries of earlier versions of the file. A program still
// using one keeps it open; the system frees it when that one ends (Windows
// removes no file in use: it is removed by a later compile).
void RemoveOtherCompiled(const std::filesystem::path& folder,
                         const std::filesystem::path& keep) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kCompiledPrefix) && name.ends_with(".dic") &&
        entry.path() != keep) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace

UserDictionaryWatcher::UserDictionaryWatcher(std::filesystem::path file,
                                             std::filesystem::path cacheFolder,
                                             Report report)
    : file_(std::move(file)),
      cacheFolder_(std::move(cacheFolder)),
      report_(std::move(report)) {}

UserDictionaryWatcher::~UserDictionaryWatcher() {
  std::unique_lock<std::mutex> lock(mutex_);
  again_ = false;
  lock.unlock();
  if (compiler_.joinable()) compiler_.join();
}

void UserDictionaryWatcher::Update() {
  const FileVersion state = FileVersionOf(file_);
  std::filesystem::path compiled = CompileNow();
  std::lock_guard<std::mutex> lock(mutex_);
  seen_ = state;
  compiled_ = std::move(compiled);
  ++generation_;
  taken_ = generation_;
  lastLook_ = std::chrono::steady_clock::now();
}

bool UserDictionaryWatcher::Poll() {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ >= kLookInterval) {
    lastLook_ = now;
    if (const FileVersion state = FileVersionOf(file_); !(state == seen_)) {
      seen_ = state;
      StartBackgroundCompile();
    }
  }
  if (taken_ == generation_) return false;
  taken_ = generation_;
  return true;
}

std::filesystem::path UserDictionaryWatcher::Compiled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return compiled_;
}

void UserDictionaryWatcher::Discard() {
  std::filesystem::path damaged;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (compiled_.empty()) return;
    damaged = std::move(compiled_);
    compiled_.clear();
    ++generation_;
    taken_ = generation_;
    // Compiled again once; the same file failing again is left aside until
    // the user's file changes.
    if (damaged == discarded_) return;
    discarded_ = damaged;
    seen_ = FileVersion{};  // looked at again at the next Poll
  }
  std::error_code error;
  std::filesystem::remove(damaged, error);
  if (report_) {
    report_("the compiled user dictionary " + damaged.string() +
            " cannot be loaded: it is compiled again");
  }
}

// Called with mutex_ held.
void UserDictionaryWatcher::StartBackgroundCompile() {
  if (compiling_) {
    again_ = true;
    return;
  }
  if (compiler_.joinable()) compiler_.join();  // a finished one
  compiling_ = true;
  compiler_ = std::thread([this] {
    while (true) {
      std::filesystem::path compiled = CompileNow();
      std::lock_guard<std::mutex> lock(mutex_);
      if (compiled != compiled_) {  // not for a file only touched
        compiled_ = std::move(compiled);
        ++generation_;
      }
      if (!again_) {
        compiling_ = false;
        return;
      }
      again_ = false;
    }
  });
}

void UserDictionaryWatcher::ReportFailure(const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (message == lastFailure_) return;
    lastFailure_ = message;
  }
  if (report_ && !message.empty()) report_(message);
}

std::filesystem::path UserDictionaryWatcher::CompileNow() {
  std::string text, error;
  bool missing = false;
  if (!ReadUserDictionaryFile(file_, text, missing, error)) {
    ReportFailure("cannot read the user dictionary " + file_.string() + " (" +
                  error + "): speaking with the built-in dictionaries");
    return {};
  }
  // Until the file reads and compiles again, the same failure is not told
  // twice: a user who edits the file would hear it on every save.
  if (missing) {
    ReportFailure({});
    return {};
  }
  const std::filesystem::path systemFolder = TalvoroDataPath("naist-jdic");
  const std::filesystem::path compiled =
      cacheFolder_ / CompiledName(text, systemFolder);
  std::error_code code;
  if (std::filesystem::is_regular_file(compiled, code)) {
    ReportFailure({});
    return compiled;
  }

  const UserDictionaryContents contents = ParseUserDictionary(text);
  if (report_) {
    for (const UserDictionaryProblem& problem : contents.problems) {
      report_(DescribeProblem(file_, problem));
    }
  }
  if (contents.words.empty()) {
    ReportFailure({});
    return {};
  }
  std::string mecabError;
  std::unique_ptr<MecabAnalyzer> builtIn = MecabAnalyzer::Create(mecabError);
  const BuiltInReadings readings =
      builtIn ? ReadingsOf(*builtIn) : BuiltInReadings{};
  const std::string lines =
      MecabSourceLines(contents.words, LoadContextIds(systemFolder), readings);
  builtIn.reset();

  std::filesystem::create_directories(cacheFolder_, code);
  // Names of this compile's own: another program, or another thread, may
  // compile the same file.
  std::random_device random;
  const std::string own = ".tmp" + HexNumber(random()) + HexNumber(random());
  std::filesystem::path source = compiled;
  source += ".csv" + own;
  std::filesystem::path output = compiled;
  output += own;
  bool written;
  {
    std::ofstream out(source, std::ios::binary | std::ios::trunc);
    out << lines;
    out.close();
    written = static_cast<bool>(out);
  }
  bool done = written &&
              CompileMecabDictionary(systemFolder, source, output, mecabError);
  if (!written) mecabError = "cannot write in " + cacheFolder_.string();
  std::filesystem::remove(source, code);
  if (done) {
    std::filesystem::rename(output, compiled, code);
    if (code) {
      // Windows replaces no file in use: another program that compiled the
      // same file meanwhile may have it loaded.
      std::filesystem::remove(output, code);
      done = std::filesystem::is_regular_file(compiled, code);
      if (!done) mecabError = "cannot write " + compiled.string();
    }
  }
  if (!done) {
    std::filesystem::remove(output, code);
    ReportFailure("cannot compile the user dictionary " + file_.string() +
                  " (" + mecabError +
                  "): speaking with the built-in "
                  "dictionaries");
    return {};
  }
  ReportFailure({});
  RemoveOtherCompiled(cacheFolder_, compiled);
  return compiled;
}
