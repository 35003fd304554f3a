#include "tests/win32/driver/StandInLogReader.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/win32/driver/DriverWindows.h"

using namespace std::chrono_literals;

namespace {

std::wstring LogPath() {
  // Zeroed, so an unset variable gives an empty path.
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(L"TALVORO_STANDIN_LOG", path, MAX_PATH);
  return path;
}

}  // namespace

StandInLog::StandInLog() : start_(All().size()) {}

StandInLog StandInLog::WholeLog() {
  StandInLog log;
  log.start_ = 0;
  return log;
}

std::vector<LogEvent> StandInLog::All() const {
  std::vector<LogEvent> events;
  std::ifstream file(std::filesystem::path(LogPath()), std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t space = line.find(' ');
    // A line is a time, a space and the event: "1200 voice 1 done" gives 1200 and "voice 1 done".
    // Lines without a space are passed over.
    if (space == std::string::npos) continue;
    events.push_back(
        {std::stoll(line.substr(0, space)), line.substr(space + 1)});
  }
  return events;
}

std::vector<LogEvent> StandInLog::Events() const {
  std::vector<LogEvent> all = All();
  // With nothing new, or a log shorter than before, the iterator below could pass the end.
  if (start_ >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(start_), all.end()};
}

void StandInLog::Skip() { start_ = All().size(); }

std::optional<LogEvent> StandInLog::WaitFor(
    const std::string& part, std::chrono::milliseconds timeout) const {
  const auto found = WaitForCount(part, 1, timeout);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::vector<LogEvent> StandInLog::WaitForCount(
    const std::string& part, std::size_t count,
    std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto found = Matching(Events(), part);
    // The log is searched before the clock is read, so a zero timeout still gets one look. The
    // result may hold fewer than `count` events, or more.
    if (found.size() >= count || std::chrono::steady_clock::now() >= deadline) {
      return found;
    }
    Pause(10ms);
  }
}

std::string Field(const LogEvent& event, const std::string& key) {
  // The leading space keeps a key from matching the tail of a longer one.
  const std::string marker = " " + key + "=";
  const std::size_t at = event.what.find(marker);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + marker.size();
  // Spoken text may itself contain spaces, so it is not cut at the next one.
  if (key == "text") return event.what.substr(begin);
  const std::size_t end = event.what.find(' ', begin);
  return event.what.substr(
      begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<LogEvent> Matching(const std::vector<LogEvent>& events,
                               const std::string& part) {
  std::vector<LogEvent> found;
  for (const auto& event : events) {
    if (event.what.find(part) != std::string::npos) found.push_back(event);
  }
  return found;
}
