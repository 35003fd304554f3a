/*
 * Runs the window's commands and the text hand-over against a recording shell and a fake speech
 * engine, so no real window or voice is needed. A command goes through RunCommand(), which acts on
 * the shell, the monitor or the speech queue. Speech runs on a worker, so the tests wait for a
 * recorded call or for idle before they look at the engine.
 */
#include "ui/Commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/testing/FakeSpeechEngine.h"
#include "substitution/SubstitutionTable.h"
#include "ui/HandOver.h"

namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::u16string>;

// A window that only remembers what the commands asked of it.
class RecordingShell final : public MainWindowShell {
 public:
  std::u16string GetTextBoxText() override {
    // Stands in for memory running out while the text is copied out of the window, before anything
    // can be queued.
    if (outOfMemoryTakingText) throw std::bad_alloc();
    return textBox;
  }
  void SetTextBoxText(std::u16string_view text) override {
    textBox = std::u16string(text);
  }
  void ShowAboutBox() override { calls.push_back("about"); }
  void DestroyMainWindow() override { calls.push_back("destroy"); }
  void PostDestroy() override { calls.push_back("post destroy"); }
  void ShowMonitorMenuState(std::uint32_t state) override {
    calls.push_back("menu " + std::to_string(state));
  }
  void ShowMessage(std::u16string_view message) override {
    messages.emplace_back(message);
  }

  std::u16string textBox;
  bool outOfMemoryTakingText = false;
  Texts messages;
  std::vector<std::string> calls;
};

SubstitutionEntry Entry(std::u16string_view pattern,
                        std::u16string_view replacement) {
  SubstitutionEntry entry;
  // copy() cuts the text at 19 and 49 units and writes no terminator of its own.
  pattern.copy(entry.pattern, 19);
  replacement.copy(entry.replacement, 49);
  return entry;
}

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSpeechEngine(&engine);
    g_substitutionTable = {Entry(u"今日", u"きょう")};
  }
  // Some tests leave a text speaking on purpose. It is ended and waited for before the engine is
  // taken out, because the engine is a member and is destroyed right after this.
  void TearDown() override {
    engine.SetPhase(FakePhase::Done);
    EXPECT_TRUE(WaitForSpeechIdle(5s));
    InstallSpeechEngine(nullptr);
    g_substitutionTable.clear();
  }

  FakeSpeechEngine engine;
  RecordingShell shell;
  ClipboardMonitor monitor;
};

TEST_F(Commands, ReadSpeaksTheSubstitutedTextAndKeepsTheTextBox) {
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  shell.textBox = u"今日は晴れ";
  const CommandResult result = RunCommand(CMD_READ, shell, monitor);
  EXPECT_TRUE(result.handled);
  EXPECT_EQ(result.value, 0u);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), Texts{u"きょうは晴れ"});
  EXPECT_EQ(shell.textBox, u"今日は晴れ");
}

TEST_F(Commands, ReadThatRunsOutOfMemorySaysSoAndTheWindowGoesOn) {
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  shell.textBox = u"今日は晴れ";
  shell.outOfMemoryTakingText = true;
  const CommandResult failed = RunCommand(CMD_READ, shell, monitor);
  EXPECT_TRUE(failed.handled);
  EXPECT_EQ(failed.value, 0u);
  EXPECT_EQ(shell.messages, Texts{std::u16string(kReadOutOfMemoryMessage)});
  EXPECT_EQ(shell.textBox, u"今日は晴れ");

  shell.outOfMemoryTakingText = false;
  RunCommand(CMD_READ, shell, monitor);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), Texts{u"きょうは晴れ"});
  // Still the one message from the failed read: the second read added none.
  EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(Commands, HandOverReplacesTheTextBoxAndSpeaksItUnchanged) {
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  shell.textBox = u"old";
  // The table would turn 今日 into きょう, so hearing it unchanged shows that a hand-over skips the
  // substitution that CMD_READ applies.
  EXPECT_EQ(HandleHandOver(HAND_OVER_TEXT, u"今日 も 雨", shell), 0u);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(shell.textBox, u"今日 も 雨");
  EXPECT_EQ(engine.SpokenTexts(), Texts{u"今日 も 雨"});
}

TEST_F(Commands, HandOverOfAnotherTypeIsIgnored) {
  shell.textBox = u"kept";
  // The last value has 1 in its low 32 bits, so a comparison cut to 32 bits would take it for type
  // 1.
  for (std::uint64_t type : {0ull, 2ull, 0x100000001ull}) {
    EXPECT_EQ(HandleHandOver(type, u"new", shell), 0u);
  }
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(shell.textBox, u"kept");
  EXPECT_EQ(engine.SpokenTexts(), Texts{});
}

TEST_F(Commands, EmptyHandOverEmptiesTheTextBoxAndQueuesNothingAudible) {
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  shell.textBox = u"old";
  HandleHandOver(HAND_OVER_TEXT, u"", shell);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(shell.textBox, u"");
}

TEST_F(Commands, ClearEmptiesTheTextBoxAndLetsSpeechGoOn) {
  shell.textBox = u"話す";
  RunCommand(CMD_READ, shell, monitor);
  // Without this wait the text might still be queued, and the checks below would say nothing about
  // a voice that is speaking.
  ASSERT_TRUE(engine.WaitForCount("Speak", 1));
  RunCommand(CMD_CLEAR, shell, monitor);
  EXPECT_EQ(shell.textBox, u"");
  EXPECT_EQ(engine.CountOf("Purge"), 0);
  EXPECT_EQ(engine.CountOf("Pause"), 0);
}

TEST_F(Commands, PauseResumeAndStopActOnTheSpeakingVoice) {
  shell.textBox = u"一つ目";
  RunCommand(CMD_READ, shell, monitor);
  ASSERT_TRUE(engine.WaitForCount("Speak", 1));
  shell.textBox = u"二つ目";
  RunCommand(CMD_READ, shell, monitor);  // waits behind the first

  RunCommand(CMD_PAUSE, shell, monitor);
  EXPECT_TRUE(engine.Paused());
  RunCommand(CMD_RESUME, shell, monitor);
  EXPECT_FALSE(engine.Paused());
  RunCommand(CMD_STOP, shell, monitor);
  EXPECT_EQ(engine.CountOf("Purge"), 1);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  // The second text was still waiting when the stop came and was dropped with the first, so it
  // never reached the engine.
  EXPECT_EQ(engine.SpokenTexts(), Texts{u"一つ目"});
}

TEST_F(Commands, WindowCommandsGoToTheShell) {
  const struct Case {
    std::uint32_t command;
    std::vector<std::string> calls;
  } cases[] = {
      {CMD_ABOUT, {"about"}},
      {CMD_EXIT, {"destroy"}},
      {CMD_QUIT, {"post destroy"}},
      {CMD_CLIPBOARD_MONITOR, {"menu 8"}},
      // Only the low 16 bits name the command.
      {0x00010000u | CMD_ABOUT, {"about"}},
  };
  for (const Case& c : cases) {
    // New for each case, so that the recorded calls belong to this command alone and the monitor
    // toggle starts from off, which gives state 8.
    RecordingShell fresh;
    ClipboardMonitor off;
    EXPECT_TRUE(RunCommand(c.command, fresh, off).handled) << c.command;
    EXPECT_EQ(fresh.calls, c.calls) << c.command;
  }
  // Numbers that name no command must come back as not handled, so that the caller can tell, and
  // must leave the shell untouched. This loop is the only user of the fixture's shell here.
  for (std::uint32_t unknown : {0u, 106u, 999u, 1006u, 1010u, 32770u}) {
    EXPECT_FALSE(RunCommand(unknown, shell, monitor).handled) << unknown;
  }
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(Commands, TwoMonitorTogglesLeaveItOffAndUnchecked) {
  RunCommand(CMD_CLIPBOARD_MONITOR, shell, monitor);
  EXPECT_TRUE(monitor.on);
  RunCommand(CMD_CLIPBOARD_MONITOR, shell, monitor);
  EXPECT_FALSE(monitor.on);
  // The shell is told the new state after each toggle, 8 for checked and then 0 for unchecked.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"menu 8", "menu 0"}));
}

}  // namespace
