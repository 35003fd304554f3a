// Reading the stand-in runtime's log: the events that the program's voice
// objects received, in order, with the time of each in microseconds.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LogEvent {
  long long microseconds = 0;
  std::string what;  // UTF-8, e.g. "voice 3 speak stream=1 flags=0x11 ..."
};

class StandInLog {
 public:
  // Starts reading after everything that the log holds now.
  StandInLog();
  // Reads the log from its first event.
  static StandInLog WholeLog();
  // Events since the start (or since the last Skip).
  std::vector<LogEvent> Events() const;
  // Forgets everything logged so far.
  void Skip();
  // Waits until an event containing `part` appears; returns it.
  std::optional<LogEvent> WaitFor(const std::string& part,
                                  std::chrono::milliseconds timeout) const;
  // Waits until `count` events contain `part`.
  std::vector<LogEvent> WaitForCount(const std::string& part, std::size_t count,
                                     std::chrono::milliseconds timeout) const;

 private:
  std::vector<LogEvent> All() const;
  std::size_t start_ = 0;
};

// The value of "key=" in an event ("" when absent); text= runs to the end.
std::string Field(const LogEvent& event, const std::string& key);
// Events containing `part`.
std::vector<LogEvent> Matching(const std::vector<LogEvent>& events,
                               const std::string& part);
