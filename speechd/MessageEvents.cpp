/*
 * Turns playback progress and requests to stop or pause into the events of one message at a time.
 * Start resets the state, Played goes through the texts in order, and Stop and PauseNow cut the
 * message short. Each ending passes through Finish, after which nothing more is reported until the
 * next Start.
 */
#include "speechd/MessageEvents.h"

void MessageEvents::Start(std::uint32_t firstText,
                          std::vector<std::vector<std::string>> marksAfter) {
  active_ = true;
  begun_ = false;
  pausing_ = false;
  first_ = firstText;
  played_ = 0;
  marksAfter_ = std::move(marksAfter);
}

void MessageEvents::Begin(Reaction& reaction) {
  if (begun_) return;
  begun_ = true;
  reaction.events.push_back({MessageEvent::kBegin, {}});
}

void MessageEvents::Finish(Reaction& reaction, MessageEvent::Kind kind) {
  Begin(reaction);  // every ending follows a BEGIN
  reaction.events.push_back({kind, {}});
  active_ = false;
  marksAfter_.clear();
}

MessageEvents::Reaction MessageEvents::Played(
    const PlaybackProgress& progress) {
  Reaction reaction;
  if (!active_) return reaction;
  // Audio of texts after soundAfter: ours once soundAfter reaches the text
  // before our first (earlier audio is an older message's).
  if (progress.sound && progress.soundAfter + 1 >= first_) Begin(reaction);
  const std::uint32_t count = static_cast<std::uint32_t>(marksAfter_.size());
  // One call may cover several texts: with first_ 5 and textsPlayed 6, texts 5 and 6 are both
  // reported.
  while (played_ < count && progress.textsPlayed >= first_ + played_) {
    Begin(reaction);
    const std::vector<std::string>& marks = marksAfter_[played_++];
    bool pauseHere = false;
    for (const std::string& mark : marks) {
      reaction.events.push_back({MessageEvent::kIndexMark, mark});
      if (pausing_ && mark.rfind("__spd_", 0) == 0) pauseHere = true;
    }
    // The last text ends with END even while pausing, since no speech is left to drop.
    if (played_ == count) {
      Finish(reaction, MessageEvent::kEnd);
    } else if (pauseHere) {
      Finish(reaction, MessageEvent::kPause);
      reaction.dropSpeech = true;
    }
    // Finish has emptied marksAfter_, while count still holds its old size.
    if (!active_) break;
  }
  return reaction;
}

MessageEvents::Reaction MessageEvents::Stop() {
  Reaction reaction;
  if (!active_) return reaction;
  Finish(reaction, MessageEvent::kStop);
  reaction.dropSpeech = true;
  return reaction;
}

void MessageEvents::Pause() {
  if (active_) pausing_ = true;
}

MessageEvents::Reaction MessageEvents::PauseNow() {
  Reaction reaction;
  if (!active_) return reaction;
  Finish(reaction, MessageEvent::kPause);
  reaction.dropSpeech = true;
  return reaction;
}
