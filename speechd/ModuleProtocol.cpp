/*
 * Reads a speech-dispatcher module's input line by line and words its replies and events. TakeLine
 * keeps a command that has a body in pending_, answers with the request for that body, and adds
 * the lines that follow until a lone dot releases the finished request. Other commands are handed
 * over at once. The functions for replies and events keep no state and only build strings.
 */
#include "speechd/ModuleProtocol.h"

namespace {

struct CommandName {
  std::string_view name;
  RequestKind kind;
};

constexpr CommandName kCommands[] = {
    {"INIT", RequestKind::kInit},
    {"AUDIO", RequestKind::kAudio},
    {"SET", RequestKind::kSet},
    {"LOGLEVEL", RequestKind::kLogLevel},
    {"SPEAK", RequestKind::kSpeak},
    {"CHAR", RequestKind::kChar},
    {"KEY", RequestKind::kKey},
    {"SOUND_ICON", RequestKind::kSoundIcon},
    {"STOP", RequestKind::kStop},
    {"PAUSE", RequestKind::kPause},
    {"LIST VOICES", RequestKind::kListVoices},
    {"QUIT", RequestKind::kQuit},
};

// The whole line must match, case and blanks included: "LIST VOICES" is one name, and "stop" is
// kUnknown.
RequestKind KindOf(std::string_view command) {
  for (const CommandName& known : kCommands) {
    if (command == known.name) return known.kind;
  }
  return RequestKind::kUnknown;
}

bool TakesText(RequestKind kind) {
  return kind == RequestKind::kSpeak || kind == RequestKind::kChar ||
         kind == RequestKind::kKey || kind == RequestKind::kSoundIcon;
}

bool TakesSettings(RequestKind kind) {
  return kind == RequestKind::kSet || kind == RequestKind::kAudio ||
         kind == RequestKind::kLogLevel;
}

// The answer that asks for the body.
std::string BodyReply(RequestKind kind) {
  switch (kind) {
    case RequestKind::kSet:
      return "203 OK RECEIVING SETTINGS\n";
    case RequestKind::kAudio:
      return "207 OK RECEIVING AUDIO SETTINGS\n";
    case RequestKind::kLogLevel:
      return "207 OK RECEIVING LOGLEVEL SETTINGS\n";
    // The kinds that take text; TakeLine asks only for kinds with a body.
    default:
      return "202 OK SEND DATA\n";
  }
}

// Every line of a multi-line reply but the last carries "-" after its code.
std::string Continued(std::string_view code, std::string_view line) {
  std::string out(code);
  out += '-';
  for (char c : line) out += (c == '\n') ? ' ' : c;  // one line, always
  out += '\n';
  return out;
}

}  // namespace

// A step carries a reply or a finished request, never both, and neither while a body is being
// collected.
ModuleProtocolReader::Step ModuleProtocolReader::TakeLine(
    std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Step step;
  if (!pending_) {
    ModuleRequest request;
    request.command = std::string(line);
    request.kind = KindOf(line);
    if (TakesText(request.kind) || TakesSettings(request.kind)) {
      step.reply = BodyReply(request.kind);
      pending_ = std::move(request);
      bodyLines_ = 0;
    } else {
      step.request = std::move(request);
    }
    return step;
  }
  ModuleRequest& request = *pending_;
  // Checked before the doubled dot is undone below, so a text line "." arrives as ".." and does
  // not end the body.
  if (line == ".") {
    // request refers into pending_, so it is moved out before the reset.
    step.request = std::move(request);
    pending_.reset();
    return step;
  }
  if (TakesText(request.kind)) {
    // A line that begins with a dot came with one more.
    if (line.size() >= 2 && line[0] == '.' && line[1] == '.')
      line.remove_prefix(1);
    // The count decides, not whether text is empty, so an empty first line is kept: "" and then
    // "a" give "\na".
    if (bodyLines_++ > 0) request.text += '\n';
    request.text += line;
    return step;
  }
  // Only the first "=" divides: "a=b=c" is the name "a" with the value "b=c", and "a=" has an
  // empty value.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    // Reading goes on to the dot, so the rest of the body is not mistaken for commands.
    request.malformed = true;
  } else {
    request.settings.emplace_back(std::string(line.substr(0, equals)),
                                  std::string(line.substr(equals + 1)));
  }
  return step;
}

std::string SpeakReply(bool accepted) {
  return accepted ? "200 OK SPEAKING\n" : "301 ERROR CANT SPEAK\n";
}

std::string SettingsReply(RequestKind kind, bool accepted) {
  if (!accepted) {
    return kind == RequestKind::kAudio ? "300 ERROR CANT USE THIS AUDIO\n"
                                       : "302 ERROR BAD SETTINGS\n";
  }
  switch (kind) {
    case RequestKind::kAudio:
      return "203 OK AUDIO INITIALIZED\n";
    case RequestKind::kLogLevel:
      return "203 OK LOG LEVEL SET\n";
    default:
      return "203 OK SETTINGS RECEIVED\n";
  }
}

std::string InitReply(bool ready, std::string_view message) {
  // The message goes first, because the line without "-" ends the reply.
  if (ready) return Continued("299", message) + "299 OK LOADED SUCCESSFULLY\n";
  return Continued("399", message) + "399 ERROR CANT INIT MODULE\n";
}

std::string VoiceListReply(const std::vector<ListedVoice>& voices) {
  std::string out;
  // Tabs separate the three fields; with no voices the closing line stands alone.
  for (const ListedVoice& voice : voices)
    out += Continued("200",
                     voice.name + '\t' + voice.language + '\t' + voice.variant);
  return out + "200 OK VOICE LIST SENT\n";
}

std::string QuitReply() { return "210 OK QUIT\n"; }
std::string UnknownCommandReply() { return "300 ERROR UNKNOWN COMMAND\n"; }

std::string BeginEvent() { return "701 BEGIN\n"; }
std::string EndEvent() { return "702 END\n"; }
std::string StopEvent() { return "703 STOP\n"; }
std::string PauseEvent() { return "704 PAUSE\n"; }
std::string IndexMarkEvent(std::string_view name) {
  // A line break in the name becomes a blank, so it cannot split the event.
  return Continued("700", name) + "700 INDEX MARK\n";
}
