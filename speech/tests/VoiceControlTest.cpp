// SpeakText, the busy test and the user-interface operations against the
// fake engine, SpeakText running on a thread of its own as on the worker.
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "speech/tests/SpeechFixture.h"

namespace {

// This string and the next are compared whole with entries of the fake engine's call log, so a
// change to the id, an attribute or a separator shows up as a failed test.
const std::string kSetId =
    "SetId HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\"
    "Voices no-create";
const std::string kEnumTokens = "EnumTokens Language=411 | Gender=Female;";

// How often a text is polled depends on timing, so exact comparisons of the call log leave out the
// polls and the waits between them.
std::vector<std::string> WithoutPolls(const std::vector<std::string>& calls) {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    if (call != "GetStatus" && call != "GetStatusFailed" &&
        call != "WaitForChange") {
      kept.push_back(call);
    }
  }
  return kept;
}

// Leaves the result in the future, so a later get() can still fetch it; with the default timeout
// it only looks and does not wait.
bool Ready(std::future<EngineResult>& result,
           std::chrono::milliseconds timeout = 0ms) {
  return result.wait_for(timeout) == std::future_status::ready;
}

class VoiceControlTest : public SpeechTest {
 protected:
  // Runs one text on a new thread, with the thread's engine set-up and end around it as on the
  // worker. The text is captured by copy, so the pointer given to SpeakText stays valid until the
  // call returns. The future comes from std::async and its destructor waits for the thread, so a
  // test must bring the text to an end before it leaves.
  std::future<EngineResult> SpeakOnWorker(std::u16string text) {
    return std::async(std::launch::async, [this, text] {
      const EngineResult setUp = engine.InitializeThread();
      const EngineResult result = SpeakText(text.c_str(), g_speechState);
      // Only a set-up that succeeded may be balanced by an end.
      if (setUp >= 0) engine.UninitializeThread();
      return result;
    });
  }

  // The worker sets and clears these pointers while the test thread looks at them, so they are
  // read together under the lock.
  static bool SharedObjectsSet() {
    std::lock_guard lock(SpeechLock);
    return g_speechState.voice != nullptr &&
           g_speechState.category != nullptr &&
           g_speechState.tokenEnum != nullptr && g_speechState.token != nullptr;
  }
};

// Follows one text from thread set-up to thread end. Cleaning removes the CR LF pair and turns the
// two middle dots into one; the four objects are released in the reverse of the order in which
// they were obtained.
TEST_F(VoiceControlTest, SpeaksTheCleanedCopyWithTheFirstJapaneseVoice) {
  g_speechState.rate = 25;  // outside the up-down range: passed unchanged
  auto result = SpeakOnWorker(u"今日は\r\nいい・・天気");
  // The shared objects can be checked only once the worker has reported speech; before that it may
  // still be creating them.
  ASSERT_TRUE(Eventually([] { return g_speechState.speaking == 1; }));
  EXPECT_TRUE(SharedObjectsSet());
  EXPECT_FALSE(Ready(result));

  ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
  ASSERT_TRUE(Ready(result, 5s));
  EXPECT_EQ(result.get(), ENGINE_OK);
  EXPECT_EQ(engine.SpokenTexts(),
            std::vector<std::u16string>{u"今日はいい・天気"});
  EXPECT_EQ(WithoutPolls(engine.Calls()),
            (std::vector<std::string>{
                "InitializeThread", "CreateVoice", "CreateTokenCategory",
                kSetId, kEnumTokens, "Item 0", "SetVolume 100", "SetRate 25",
                "SetVoice", "Speak", "Release token", "Release enumerator",
                "Release category", "Release voice", "UninitializeThread"}));
}

struct StepFailure {
  const char* name;
  std::function<void(FakeSpeechEngine&)> script;
  EngineResult result;
  int speakingAfter;               // `speaking` was 1 before
  std::vector<std::string> calls;  // between the thread's set-up and end
};

// Each row breaks one step. The expected calls are those of a normal run up to that step, then the
// release of whatever had been obtained, newest first. Only a failed voice creation and a refused
// text give an error result; a missing category, list or voice token ends the text with ENGINE_OK.
TEST_F(VoiceControlTest, AFailedStepEndsTheTextAndReleasesWhatWasObtained) {
  // The top bit makes this negative as an EngineResult, so it counts as a failure; the test
  // expects exactly this value back.
  constexpr EngineResult kRefused = static_cast<EngineResult>(0x80045003u);
  const std::vector<StepFailure> failures = {
      {"no voice object",
       [](FakeSpeechEngine& e) {
         e.SetCreateVoiceResult(ENGINE_E_NOT_REGISTERED);
       },
       ENGINE_E_NOT_REGISTERED,
       1,
       {"CreateVoice"}},
      {"no token category",
       [](FakeSpeechEngine& e) { e.SetCategoryAvailable(false); },
       ENGINE_OK,
       0,
       {"CreateVoice", "CreateTokenCategory", "Release voice"}},
      {"no token list",
       [](FakeSpeechEngine& e) { e.SetEnumeratorAvailable(false); },
       ENGINE_OK,
       0,
       {"CreateVoice", "CreateTokenCategory", kSetId, kEnumTokens,
        "Release category", "Release voice"}},
      {"no Japanese voice",
       [](FakeSpeechEngine& e) { e.SetTokenAvailable(false); },
       ENGINE_OK,
       0,
       {"CreateVoice", "CreateTokenCategory", kSetId, kEnumTokens, "Item 0",
        "Release enumerator", "Release category", "Release voice"}},
      {"text refused",
       [kRefused](FakeSpeechEngine& e) { e.SetSpeakResult(kRefused); },
       kRefused,
       0,
       {"CreateVoice", "CreateTokenCategory", kSetId, kEnumTokens, "Item 0",
        "SetVolume 100", "SetRate 0", "SetVoice", "Speak", "Release token",
        "Release enumerator", "Release category", "Release voice"}},
  };
  for (const StepFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    // A new engine for each row starts with an empty call log and with no failure left over from
    // the row before.
    FakeSpeechEngine fresh;
    InstallSpeechEngine(&fresh);
    failure.script(fresh);
    // A failed creation leaves `speaking` alone; every other way out
    // clears it.
    g_speechState.speaking = 1;
    // get() waits for the thread to finish, so the checks below see the complete log and the final
    // state.
    const EngineResult result = std::async(std::launch::async, [&] {
                                  fresh.InitializeThread();
                                  const EngineResult spoken =
                                      SpeakText(u"あ", g_speechState);
                                  fresh.UninitializeThread();
                                  return spoken;
                                }).get();
    EXPECT_EQ(result, failure.result);
    EXPECT_EQ(g_speechState.speaking, failure.speakingAfter);
    g_speechState.speaking = 0;
    std::vector<std::string> expected = {"InitializeThread"};
    expected.insert(expected.end(), failure.calls.begin(), failure.calls.end());
    expected.push_back("UninitializeThread");
    EXPECT_EQ(fresh.Calls(), expected);  // no status poll: nothing waited
    EXPECT_EQ(fresh.LiveObjects(), 0);
    EXPECT_FALSE(SharedObjectsSet());
    EXPECT_EQ(fresh.Misuses(), std::vector<std::string>{});
  }
  // The last `fresh` is already destroyed here, so the fixture's engine has to take its place
  // again.
  InstallSpeechEngine(&engine);
}

// With no engine installed SpeakText must return a negative result by itself; the fixture's engine
// still exists, and its empty log shows that it was not used.
TEST_F(VoiceControlTest, WithoutAnEngineNothingIsSpoken) {
  InstallSpeechEngine(nullptr);
  EXPECT_LT(SpeakText(u"あ", g_speechState), 0);
  EXPECT_EQ(engine.Calls(), std::vector<std::string>{});
}

TEST_F(VoiceControlTest, TheWaitSleepsOnTheEngineBetweenPolls) {
  auto result = SpeakOnWorker(u"あ");
  ASSERT_TRUE(engine.WaitForCount("GetStatus", 4));
  EXPECT_FALSE(Ready(result));
  ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
  ASSERT_TRUE(Ready(result, 5s));

  // Every poll that did not see the end is followed by a wait on the voice.
  const std::vector<std::string> calls = engine.Calls();
  int polls = 0;
  // Stops one short of the end because each poll is judged by the call after it.
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    if (calls[i] != "GetStatus") continue;
    ++polls;
    if (calls[i + 1] == "Release token") continue;  // saw SPRS_DONE
    EXPECT_EQ(calls[i + 1], "WaitForChange") << "after poll " << polls;
  }
  // Four polls were counted before the phase became Done, so at least a fifth was needed to see
  // the end.
  EXPECT_GE(polls, 5);
}

// Pausing does not end the wait: the worker goes on polling until the purge makes the voice report
// its end, and a stopped text still returns ENGINE_OK.
TEST_F(VoiceControlTest, APausedTextWaitsUntilStopPurgesIt) {
  auto result = SpeakOnWorker(u"あ");
  ASSERT_TRUE(Eventually([] { return g_speechState.speaking == 1; }));
  PauseSpeech();
  EXPECT_TRUE(engine.Paused());
  // Counted after the pause, so the three further polls awaited below belong to the paused text.
  const int polls = engine.CountOf("GetStatus");
  ASSERT_TRUE(engine.WaitForCount("GetStatus", polls + 3));
  EXPECT_FALSE(Ready(result));

  StopSpeech();
  ASSERT_TRUE(Ready(result, 5s));
  EXPECT_EQ(result.get(), ENGINE_OK);
  EXPECT_EQ(engine.CountOf("Purge"), 1);
  EXPECT_EQ(g_speechState.speaking, 0);
}

// Pending is neither speech nor its end, so `speaking` stays 0 and the wait goes on; Queued
// already sets it to 1. The empty text shows that SpeakText hands even that to the engine.
TEST_F(VoiceControlTest, AQueuedStreamCountsAsSpeaking) {
  engine.SetPhaseAfterSpeak(FakePhase::Pending);
  auto result = SpeakOnWorker(u"");
  ASSERT_TRUE(engine.WaitForCount("GetStatus", 3));
  EXPECT_EQ(g_speechState.speaking, 0);  // preparing: nothing reported yet
  EXPECT_EQ(engine.SpokenTexts(), std::vector<std::u16string>{u""});

  ASSERT_TRUE(engine.SetPhase(FakePhase::Queued));
  ASSERT_TRUE(Eventually([] { return g_speechState.speaking == 1; }));
  EXPECT_FALSE(Ready(result));
  ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
  ASSERT_TRUE(Ready(result, 5s));
}

struct FailedPolls {
  const char* name;
  // What a failed status call leaves behind in the caller's record, chosen to contradict `phase`.
  VoiceStatus leftInRecord;
  FakePhase phase;
  int speakingAfter;
};

// If a failed poll were read, the first row would end the text too early and the second would set
// `speaking` to 1 while the voice is still pending.
TEST_F(VoiceControlTest, AFailedPollIsNotRead) {
  const std::vector<FailedPolls> cases = {
      {"record says done", {SPRS_DONE, 0}, FakePhase::Speaking, 1},
      {"record says speaking", {SPRS_IS_SPEAKING, 1}, FakePhase::Pending, 0},
  };
  for (const FailedPolls& polls : cases) {
    SCOPED_TRACE(polls.name);
    engine.SetPhaseAfterSpeak(polls.phase);
    engine.FailStatusCalls(3, polls.leftInRecord);
    // The log keeps growing over both rows, so the answered polls are counted from here.
    const int answered = engine.CountOf("GetStatus");
    auto result = SpeakOnWorker(u"あ");
    // The second answered poll can start only after the first has been acted on, so `speaking` is
    // settled by then.
    ASSERT_TRUE(engine.WaitForCount("GetStatus", answered + 2));
    EXPECT_EQ(g_speechState.speaking, polls.speakingAfter);
    EXPECT_FALSE(Ready(result));
    ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
    ASSERT_TRUE(Ready(result, 5s));
  }
  // Two rows with three failed polls each.
  EXPECT_EQ(engine.CountOf("GetStatusFailed"), 6);
}

// A voice that never answers must not hold the worker for ever: after a limited time the text is
// purged, the voice released and ENGINE_OK returned.
TEST_F(VoiceControlTest, AVoiceWhoseStatusNeverAnswersIsGivenUp) {
  // With -1 every status call fails, as the zero count of GetStatus below confirms.
  engine.FailStatusCalls(-1, {SPRS_DONE, 0});
  auto result = SpeakOnWorker(u"あ");
  ASSERT_TRUE(Ready(result, 10s));
  EXPECT_EQ(result.get(), ENGINE_OK);
  EXPECT_EQ(engine.CountOf("GetStatus"), 0);
  EXPECT_EQ(engine.CountOf("Purge"), 1);
  EXPECT_EQ(engine.CountOf("Release voice"), 1);
  // Failed polls, too, are spaced by waits on the voice.
  const std::vector<std::string> calls = engine.Calls();
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    if (calls[i] != "GetStatusFailed") continue;
    EXPECT_TRUE(calls[i + 1] == "WaitForChange" || calls[i + 1] == "Purge")
        << calls[i + 1];
  }
}

struct BusyCase {
  const char* name;
  bool withVoice;
  std::optional<FakePhase> phase;  // none: the voice has no text yet
  std::optional<VoiceStatus> failedPollLeaves;
  int speakingBefore;
  bool busy;
  int speakingAfter;
};

// An answered poll also updates `speaking`: queued and speaking set it to 1, done clears it, and
// pending leaves it as it was. With no voice or a failed poll the answer is "not busy" and
// `speaking` keeps its value, even where that is 1.
TEST_F(VoiceControlTest, IsSpeechBusyAsTheVoiceReports) {
  const std::vector<BusyCase> cases = {
      {"no voice", false, {}, {}, 1, false, 1},
      {"no text yet", true, {}, {}, 0, false, 0},
      {"pending", true, FakePhase::Pending, {}, 1, false, 1},
      {"queued", true, FakePhase::Queued, {}, 0, true, 1},
      {"speaking", true, FakePhase::Speaking, {}, 0, true, 1},
      {"done", true, FakePhase::Done, {}, 1, false, 0},
      {"failed, says speaking", true, FakePhase::Pending,
       VoiceStatus{SPRS_IS_SPEAKING, 1}, 0, false, 0},
      {"failed, says done", true, FakePhase::Speaking,
       VoiceStatus{SPRS_DONE, 0}, 1, false, 1},
  };
  ASSERT_GE(engine.InitializeThread(), 0);
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A state of its own keeps the global one out of this test. It only borrows the voice, which
    // `voice` owns and releases at the end of the round.
    SpeechState state;
    std::unique_ptr<EngineVoice> voice;
    if (c.withVoice) {
      ASSERT_EQ(engine.CreateVoice(voice), ENGINE_OK);
      state.voice = voice.get();
      if (c.phase) engine.SetPhase(*c.phase);
      if (c.failedPollLeaves) engine.FailStatusCalls(1, *c.failedPollLeaves);
    }
    state.speaking = c.speakingBefore;
    EXPECT_EQ(IsSpeechBusy(state), c.busy);
    EXPECT_EQ(state.speaking, c.speakingAfter);
  }
  engine.UninitializeThread();
}

enum class UiOp { Pause, Resume, Stop };
// Idle has no voice object, Preparing has one while `speaking` is 0, and Speaking has one with
// `speaking` at 1.
enum class VoiceState { Idle, Preparing, Speaking };

struct UiCase {
  VoiceState state;
  std::vector<UiOp> ops;
  std::vector<std::string> calls;
  bool queueEmptied;
};

// Pause and Stop reach the engine only while `speaking` is 1, but Resume needs no more than a
// voice. A second Pause is passed on like the first. A Stop that does not reach the voice leaves
// the queue alone as well.
TEST_F(VoiceControlTest, UserOperationsInEachState) {
  using enum UiOp;
  using enum VoiceState;
  const std::vector<UiCase> cases = {
      {Idle, {Pause}, {}, false},
      {Idle, {Resume}, {}, false},
      {Idle, {Stop}, {}, false},
      {Preparing, {Pause}, {}, false},
      {Preparing, {Resume}, {"Resume"}, false},
      {Preparing, {Stop}, {}, false},
      {Speaking, {Pause, Pause}, {"Pause", "Pause"}, false},
      {Speaking, {Resume}, {"Resume"}, false},
      {Speaking, {Pause, Resume}, {"Pause", "Resume"}, false},
      {Speaking, {Stop}, {"Purge"}, true},
  };
  ASSERT_GE(engine.InitializeThread(), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const UiCase& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    std::unique_ptr<EngineVoice> voice;
    ASSERT_EQ(engine.CreateVoice(voice), ENGINE_OK);
    {
      // Held only while the state is set up, not during the operations below.
      std::lock_guard lock(SpeechLock);
      g_speechState.voice = c.state == Idle ? nullptr : voice.get();
      g_speechState.speaking = c.state == Speaking ? 1 : 0;
      g_speechQueue.texts = {u"A", u"B"};
      g_speechQueue.frontTaken = true;
    }
    // Creating the voice has already been logged, so only the calls after this point belong to the
    // operations.
    const std::size_t before = engine.Calls().size();
    for (UiOp op : c.ops) {
      if (op == Pause) PauseSpeech();
      if (op == Resume) ResumeSpeech();
      if (op == Stop) StopSpeech();
    }
    const std::vector<std::string> calls = engine.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()),
              c.calls);
    std::lock_guard lock(SpeechLock);
    EXPECT_EQ(g_speechQueue.texts.empty(), c.queueEmptied);
    EXPECT_EQ(g_speechQueue.frontTaken, !c.queueEmptied);
    // StopSpeech leaves `speaking` at 1 here, because clearing it is left to the thread that waits
    // on the voice.
    EXPECT_EQ(g_speechState.speaking, c.state == Speaking ? 1 : 0);
    // `voice` is destroyed at the end of the round, so the shared pointer to it must be cleared
    // first.
    g_speechState.voice = nullptr;
    g_speechState.speaking = 0;
    DropQueuedTextsLocked();
  }
  engine.UninitializeThread();
}

}  // namespace
