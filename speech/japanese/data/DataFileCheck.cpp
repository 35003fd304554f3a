/*
 * Checks a data file against the size and SHA-256 recorded by the build, and gives out its
 * contents only when both match. CheckOwn finds the record, compares the size before reading and
 * the digest after; Usable turns the result into yes or no and reports what is wrong. Reports
 * share one process-wide set and handler, guarded by a mutex.
 */
#include "speech/japanese/data/DataFileCheck.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
#include <utility>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/RegularFile.h"
#include "speech/japanese/data/Sha256.h"

namespace {

constexpr std::size_t kLongestRecord = 64 * 1024;
constexpr char kNotMadeByBuild[] = "not made by the build";

struct Recorded {
  std::string sha256;
  std::uintmax_t size = 0;
};

// What the build recorded of `name`; nullopt with `problem` when the
// record does not list it. A record that cannot be read lists nothing and
// is reported once.
std::optional<Recorded> RecordOf(std::string_view name, std::string& problem) {
  const std::filesystem::path path = TalvoroDataPath(kDataFileRecord);
  std::string why;
  const std::optional<std::string> record =
      ReadRegularFile(path, kLongestRecord, why);
  if (!record) {
    ReportDataProblem(Utf8Path(path) + ": " + why +
                      "; left out: Talvoro's own data files, which it vouches "
                      "for (loanwords, corrections, emoji names, English "
                      "words)");
    // Usable stays silent on this text, so an unreadable record gives one message, not another for
    // each file asked about.
    problem = kNotMadeByBuild;
    return std::nullopt;
  }
  for (std::string_view line : TextLines(*record)) {
    // "SHA256 SIZE NAME"
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    // The first space must stand right after 64 digest characters. In a line without spaces, first
    // is npos and first + 1 wraps to 0; the second search then finds nothing either and the line
    // is skipped.
    if (first != 64 || second == std::string_view::npos ||
        line.substr(second + 1) != name) {
      continue;
    }
    Recorded recorded;
    recorded.sha256 = std::string(line.substr(0, first));
    const std::string size(line.substr(first + 1, second - first - 1));
    char* end = nullptr;
    recorded.size = std::strtoull(size.c_str(), &end, 10);
    // The first line naming the file decides. A size such as "4x" leaves end at the "x", which
    // ends the search as if the file were not listed.
    if (size.empty() || *end != '\0') break;
    return recorded;
  }
  problem = kNotMadeByBuild;
  return std::nullopt;
}

// Checks our file `name`; its contents in `contents` when asked for.
std::string CheckOwn(std::string_view name, std::string* contents) {
  std::string problem;
  const std::optional<Recorded> recorded = RecordOf(name, problem);
  if (!recorded) return problem;
  const RegularFile file(TalvoroDataPath(name));
  if (!file.IsOpen()) return file.Problem();
  const std::uint64_t size = file.Size();
  // Compared before anything is read, so a file of the wrong size costs neither the memory nor the
  // hashing.
  if (size != recorded->size) {
    return "damaged: " + std::to_string(size) + " bytes where the build made " +
           std::to_string(recorded->size);
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  if (!file.ReadAll([&](std::string_view part) { bytes += part; })) {
    return "cannot be read";
  }
  if (Sha256Hex(bytes) != recorded->sha256) {
    return "damaged: its contents differ from what the build made";
  }
  // The caller gets the very bytes that were hashed, so the file need not be opened again, when it
  // might have changed. On a failure contents is left untouched.
  if (contents) *contents = std::move(bytes);
  return "";
}

std::mutex reportMutex;
std::set<std::string> reported;
std::function<void(const std::string&)> reportHandler;

}  // namespace

std::string CheckOwnDataFile(std::string_view name) {
  return CheckOwn(name, nullptr);
}

namespace {

bool Usable(std::string_view name, std::string_view withoutIt,
            std::string* contents) {
  const std::string problem = CheckOwn(name, contents);
  if (problem.empty()) return true;
  // The text itself is the signal here, so CheckOwn has to pass on RecordOf's wording unaltered.
  if (problem != kNotMadeByBuild) {
    ReportDataProblem(Utf8Path(TalvoroDataPath(name)) + ": " + problem +
                      "; left out: " + std::string(withoutIt));
  }
  return false;
}

}  // namespace

bool UsableOwnDataFile(std::string_view name, std::string_view withoutIt) {
  return Usable(name, withoutIt, nullptr);
}

std::optional<std::string> ReadOwnDataFile(std::string_view name,
                                           std::string_view withoutIt) {
  std::string contents;
  if (!Usable(name, withoutIt, &contents)) return std::nullopt;
  return contents;
}

void ReportDataProblem(const std::string& message) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard<std::mutex> lock(reportMutex);
    // Testing and marking happen in one step under the lock, so of two threads with the same
    // message only one goes on.
    if (!reported.insert(message).second) return;
    // Copied so that it runs after the lock is released; a handler that calls back into these
    // functions would otherwise deadlock on the mutex.
    handler = reportHandler;
  }
  if (handler) {
    handler(message);
  } else {
    std::cerr << "talvoro: " << message << '\n';
  }
}

bool DataProblemReported(const std::string& message) {
  std::lock_guard<std::mutex> lock(reportMutex);
  return reported.count(message) > 0;
}

void SetDataProblemHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> lock(reportMutex);
  reportHandler = std::move(handler);
}
