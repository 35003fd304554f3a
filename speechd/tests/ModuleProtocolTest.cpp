/*
 * Feeds request lines to the protocol reader and checks the requests, the immediate replies and
 * the text of the module's own answers. One-line commands give a request at once; commands with a
 * body first give a reply asking for it, then collect lines until a lone dot. The last test covers
 * the functions that format replies and events, which need no reader.
 */
#include "speechd/ModuleProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds `lines` and collects what is written back at once and the requests.
struct Fed {
  std::string replies;
  std::vector<ModuleRequest> requests;
  bool inBody = false;
};

Fed Feed(const std::vector<std::string>& lines) {
  // One reader takes all the lines, because an open body is state carried from line to line.
  ModuleProtocolReader reader;
  Fed fed;
  for (const std::string& line : lines) {
    ModuleProtocolReader::Step step = reader.TakeLine(line);
    fed.replies += step.reply;
    // A step has a request only when the command is complete; lines inside a body give none.
    if (step.request) fed.requests.push_back(*step.request);
  }
  fed.inBody = reader.InBody();
  return fed;
}

TEST(ModuleProtocolTest, OneLineCommandsAreCompleteAtOnce) {
  const struct {
    const char* line;
    RequestKind kind;
  } cases[] = {
      {"INIT", RequestKind::kInit},
      {"STOP", RequestKind::kStop},
      {"PAUSE", RequestKind::kPause},
      {"LIST VOICES", RequestKind::kListVoices},
      {"QUIT", RequestKind::kQuit},
      {"QUIT\r", RequestKind::kQuit},
      {"HELLO", RequestKind::kUnknown},
      {"", RequestKind::kUnknown},
      {"stop", RequestKind::kUnknown},
  };
  // Commands match in exact case, so "stop" is unknown, while a carriage return at the end is
  // ignored. Even an empty line gives a request, so it can be answered.
  for (const auto& c : cases) {
    const Fed fed = Feed({c.line});
    ASSERT_EQ(fed.requests.size(), 1u) << c.line;
    EXPECT_EQ(fed.requests[0].kind, c.kind) << c.line;
    EXPECT_EQ(fed.replies, "") << c.line;
    EXPECT_FALSE(fed.inBody) << c.line;
  }
}

TEST(ModuleProtocolTest, SpeakTakesLinesUntilTheDotAndUnescapesDots) {
  const Fed fed =
      Feed({"SPEAK", "<speak>", "..", "...x", "", ".y", "</speak>", "."});
  EXPECT_EQ(fed.replies, "202 OK SEND DATA\n");
  ASSERT_EQ(fed.requests.size(), 1u);
  EXPECT_EQ(fed.requests[0].kind, RequestKind::kSpeak);
  // A leading double dot loses one dot: ".." becomes "." and "...x" becomes "..x", while ".y"
  // stays as it is. Lines are joined by newlines, with none after the last.
  EXPECT_EQ(fed.requests[0].text, "<speak>\n.\n..x\n\n.y\n</speak>");
  EXPECT_FALSE(fed.inBody);
}

TEST(ModuleProtocolTest, AnEmptyFirstLineIsKept) {
  const Fed fed = Feed({"CHAR", "", "a", "."});
  ASSERT_EQ(fed.requests.size(), 1u);
  // The newline must be placed by line count, not by whether the text is still empty, or the blank
  // first line would vanish.
  EXPECT_EQ(fed.requests[0].text, "\na");
}

TEST(ModuleProtocolTest, ABodyOpenIsReportedUntilItsDot) {
  EXPECT_TRUE(Feed({"KEY", "shift_a"}).inBody);
  EXPECT_TRUE(Feed({"SET", "rate=10"}).inBody);
  EXPECT_TRUE(Feed({"SOUND_ICON"}).inBody);
}

TEST(ModuleProtocolTest, SettingsAreNameValueLines) {
  const Fed fed = Feed({"SET", "rate=20", "synthesis_voice=NULL", "x=a=b", ".",
                        "AUDIO", "audio_output_method=pulse", "junk", "."});
  // Each body command has its own reply, sent before its lines are read.
  EXPECT_EQ(fed.replies,
            "203 OK RECEIVING SETTINGS\n207 OK RECEIVING AUDIO SETTINGS\n");
  ASSERT_EQ(fed.requests.size(), 2u);
  using Settings = std::vector<std::pair<std::string, std::string>>;
  // The split is at the first equals sign, so "x=a=b" gives x the value "a=b".
  EXPECT_EQ(
      fed.requests[0].settings,
      (Settings{{"rate", "20"}, {"synthesis_voice", "NULL"}, {"x", "a=b"}}));
  EXPECT_FALSE(fed.requests[0].malformed);
  EXPECT_EQ(fed.requests[1].settings,
            (Settings{{"audio_output_method", "pulse"}}));
  // "junk" has no equals sign: it marks the request malformed but does not discard the setting
  // before it.
  EXPECT_TRUE(fed.requests[1].malformed);
}

TEST(ModuleProtocolTest, RepliesAndEventsAreNumberedLines) {
  // A newline inside the message becomes a space, since it would otherwise start a line of its own
  // in the reply.
  EXPECT_EQ(InitReply(true, "Talvoro 1\nsecond"),
            "299-Talvoro 1 second\n299 OK LOADED SUCCESSFULLY\n");
  EXPECT_EQ(InitReply(false, "no dictionary"),
            "399-no dictionary\n399 ERROR CANT INIT MODULE\n");
  EXPECT_EQ(
      VoiceListReply({{"mei_normal", "ja", "none"}, {"m001", "ja", "none"}}),
      "200-mei_normal\tja\tnone\n200-m001\tja\tnone\n"
      "200 OK VOICE LIST SENT\n");
  EXPECT_EQ(IndexMarkEvent("__spd_3"), "700-__spd_3\n700 INDEX MARK\n");
  EXPECT_EQ(IndexMarkEvent("a\nb"), "700-a b\n700 INDEX MARK\n");
  EXPECT_EQ(SpeakReply(true), "200 OK SPEAKING\n");
  // Just the first digit is checked for these failures, which leaves the rest of the line free to
  // change.
  EXPECT_EQ(SpeakReply(false).substr(0, 1), "3");
  EXPECT_EQ(SettingsReply(RequestKind::kAudio, false).substr(0, 1), "3");
}

}  // namespace
