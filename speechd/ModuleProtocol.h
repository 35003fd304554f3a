// The protocol that speech-dispatcher speaks with its output modules on
// their standard input and output (Debian's manual, "Communication Protocol
// for Output Modules"): LF-ended lines, commands that bring a body closed by
// a line holding one dot, and numbered replies and events. Pure: lines in,
// requests and lines to write out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class RequestKind {
  kInit,
  kAudio,     // audio settings, once after INIT
  kSet,       // speech settings for the messages that follow
  kLogLevel,  // log_level=N
  kSpeak,     // SSML
  kChar,      // one character, or "space"
  kKey,       // a key name ("shift_a", "enter")
  kSoundIcon,
  kStop,
  kPause,
  kListVoices,
  kQuit,
  kUnknown,
};

struct ModuleRequest {
  RequestKind kind = RequestKind::kUnknown;
  std::string command;  // the command line as it came
  // kSpeak, kChar, kKey, kSoundIcon: the text, its lines joined by LF, with
  // the dot that escapes a line of dots taken off.
  std::string text;
  // kSet, kAudio, kLogLevel: the name=value lines, in order.
  std::vector<std::pair<std::string, std::string>> settings;
  bool malformed = false;  // a settings line without '='
};

// Reads the lines that speech-dispatcher writes, one at a time.
class ModuleProtocolReader {
 public:
  struct Step {
    std::string reply;  // to write at once ("202 OK SEND DATA"), or empty
    std::optional<ModuleRequest> request;  // complete
  };
  // `line` without its LF (a CR before it is taken off too).
  Step TakeLine(std::string_view line);
  // True while a command's body is being read: until the request is
  // complete and answered, no event may be written.
  bool InBody() const { return pending_.has_value(); }

 private:
  std::optional<ModuleRequest> pending_;
  std::size_t bodyLines_ = 0;
};

// Final replies, and the events, as the lines to write (each ends in LF).
std::string SpeakReply(bool accepted);
std::string SettingsReply(RequestKind kind, bool accepted);
std::string InitReply(bool ready, std::string_view message);
struct ListedVoice {
  std::string name;
  std::string language;
  std::string variant;
};
std::string VoiceListReply(const std::vector<ListedVoice>& voices);
std::string QuitReply();
std::string UnknownCommandReply();

std::string BeginEvent();
std::string EndEvent();
std::string StopEvent();
std::string PauseEvent();
std::string IndexMarkEvent(std::string_view name);
