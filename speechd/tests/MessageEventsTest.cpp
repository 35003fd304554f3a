/*
 * Turns playback reports for one message into its begin, index mark, pause, stop and end events,
 * and checks them step by step. A test starts a message with the number of its first text and the
 * marks after each text, then feeds reports in playing order. The message object keeps its state
 * between calls, so each expectation depends on the calls above it. Reactions are compared as
 * whole event lists, which pins the order as well as the content.
 */
#include "speechd/MessageEvents.h"

#include <gtest/gtest.h>

namespace {

using Kind = MessageEvent::Kind;
using Events = std::vector<MessageEvent>;

const MessageEvent kBegin{Kind::kBegin, {}};
const MessageEvent kEnd{Kind::kEnd, {}};
const MessageEvent kStop{Kind::kStop, {}};
const MessageEvent kPause{Kind::kPause, {}};
MessageEvent Mark(const char* name) { return {Kind::kIndexMark, name}; }

// The sounding text is the one following `after`: Sound(4, 4) has text 5 sounding.
PlaybackProgress Sound(std::uint32_t after, std::uint32_t played) {
  return {played, true, after};
}
PlaybackProgress Played(std::uint32_t played) {
  return {played, false, played};
}

// A message of texts 5, 6, 7: marks m1 after 5, __spd_0 and x after 6.
MessageEvents ThreeTexts() {
  MessageEvents events;
  // The empty last list still counts as a text, so the end waits for text 7.
  events.Start(5, {{"m1"}, {"__spd_0", "x"}, {}});
  return events;
}

TEST(MessageEventsTest, BeginWithTheFirstSoundThenMarksThenEnd) {
  MessageEvents events = ThreeTexts();
  // Audio of the message before (texts up to 3 played, 4 sounding) is not
  // this message's.
  EXPECT_EQ(events.Played(Sound(3, 3)).events, Events{});
  EXPECT_EQ(events.Played(Sound(4, 4)).events, Events{kBegin});
  // The same report again adds nothing, since a message begins once.
  EXPECT_EQ(events.Played(Sound(4, 4)).events, Events{});
  EXPECT_EQ(events.Played(Played(5)).events, Events{Mark("m1")});
  // One report may pass several texts: going from 5 to 7 gives text 6's marks first, then the end.
  EXPECT_EQ(events.Played(Played(7)).events,
            (Events{Mark("__spd_0"), Mark("x"), kEnd}));
  EXPECT_FALSE(events.Active());
  EXPECT_EQ(events.Played(Sound(7, 9)).events, Events{});
}

TEST(MessageEventsTest, SilentTextsStillBeginAndEnd) {
  MessageEvents events;
  events.Start(1, {{"only"}});
  // No sound was ever reported, yet begin still comes ahead of the mark and the end.
  EXPECT_EQ(events.Played(Played(1)).events,
            (Events{kBegin, Mark("only"), kEnd}));
}

TEST(MessageEventsTest, StopEndsTheMessageOnceAndNothingFollows) {
  MessageEvents events = ThreeTexts();
  const MessageEvents::Reaction stopped = events.Stop();
  // Stopped before any sound, the message still gets its begin, so the stop is never without one.
  EXPECT_EQ(stopped.events, (Events{kBegin, kStop}));
  EXPECT_TRUE(stopped.dropSpeech);
  EXPECT_EQ(events.Stop().events, Events{});
  EXPECT_EQ(events.Played(Played(7)).events, Events{});

  MessageEvents begun = ThreeTexts();
  begun.Played(Sound(4, 4));
  EXPECT_EQ(begun.Stop().events, Events{kStop});
}

TEST(MessageEventsTest, PauseStopsAtTheNextSpeechDispatcherMark) {
  MessageEvents events = ThreeTexts();
  events.Played(Sound(4, 4));
  events.Pause();
  // m1 is not speech-dispatcher's: speech goes on past it.
  const MessageEvents::Reaction atM1 = events.Played(Played(5));
  EXPECT_EQ(atM1.events, Events{Mark("m1")});
  EXPECT_FALSE(atM1.dropSpeech);
  const MessageEvents::Reaction atSpd = events.Played(Played(6));
  // The pause comes after all marks of the text, so x is still reported although __spd_0 already
  // decided it.
  EXPECT_EQ(atSpd.events, (Events{Mark("__spd_0"), Mark("x"), kPause}));
  EXPECT_TRUE(atSpd.dropSpeech);
  EXPECT_FALSE(events.Active());
}

TEST(MessageEventsTest, PauseWithoutAMarkAheadEndsOrPausesWhereItIs) {
  MessageEvents ending;
  ending.Start(1, {{}});
  ending.Pause();
  // The last text is played with no mark to pause at, so the message ends normally.
  EXPECT_EQ(ending.Played(Played(1)).events, (Events{kBegin, kEnd}));

  MessageEvents waiting = ThreeTexts();
  waiting.Pause();
  EXPECT_TRUE(waiting.Pausing());
  const MessageEvents::Reaction now = waiting.PauseNow();
  EXPECT_EQ(now.events, (Events{kBegin, kPause}));
  EXPECT_TRUE(now.dropSpeech);
  EXPECT_FALSE(waiting.Pausing());

  // A new message forgets a pause asked of the last one.
  waiting.Start(8, {{}});
  EXPECT_FALSE(waiting.Pausing());
}

}  // namespace
