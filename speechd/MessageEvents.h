// Which events a message owes speech-dispatcher, and when: BEGIN once its
// first audio goes out, each mark as the audio reaches it, then exactly one
// of END, STOP or PAUSE, never anything after it. Pure: it is told what the
// engine has played and what was asked, and answers with the events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "speech/japanese/engine/JapaneseSpeechEngine.h"

struct MessageEvent {
  enum Kind { kBegin, kIndexMark, kEnd, kStop, kPause };
  Kind kind;
  std::string mark;  // kIndexMark
  bool operator==(const MessageEvent&) const = default;
};

class MessageEvents {
 public:
  struct Reaction {
    std::vector<MessageEvent> events;
    bool dropSpeech = false;  // the rest of the message must be dropped now
  };

  // A message spoken as the engine's texts firstText, firstText + 1, ...,
  // one for each entry of `marksAfter`: the marks reached when that text has
  // been played.
  void Start(std::uint32_t firstText,
             std::vector<std::vector<std::string>> marksAfter);
  bool Active() const { return active_; }

  Reaction Played(const PlaybackProgress& progress);
  // STOP, or the output broke down: BEGIN if it was not yet sent, STOP.
  Reaction Stop();
  // PAUSE: speech goes on to the next speech-dispatcher mark ("__spd_..."),
  // which is reported, then PAUSE; at the end of the message, END.
  void Pause();
  bool Pausing() const { return active_ && pausing_; }
  // No such mark came soon enough: PAUSE where the speech is.
  Reaction PauseNow();

 private:
  void Begin(Reaction& reaction);
  void Finish(Reaction& reaction, MessageEvent::Kind kind);

  bool active_ = false;
  bool begun_ = false;
  bool pausing_ = false;
  std::uint32_t first_ = 0;
  std::uint32_t played_ = 0;  // texts of the message played so far
  std::vector<std::vector<std::string>> marksAfter_;
};
