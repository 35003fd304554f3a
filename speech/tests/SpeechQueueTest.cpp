// The speech queue and its worker against the fake engine: each test drives
// the engine step by step, so every interleaving below happens exactly as
// named.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "speech/tests/SpeechFixture.h"

namespace {

using Texts = std::vector<std::u16string>;

// Runs the queue's worker on its own thread while the test's thread plays both the reader and the
// voice. Progress is manual unless a test calls SpeakAutomatically: a text given to the voice
// stays in its phase until the test moves it to Done, and only then does the worker go on. So a
// test queues texts, waits for Speak to be counted, acts at that point, and then finishes each
// text. Each test must end with an idle worker and an empty queue, which TearDown checks.
class SpeechQueueTest : public SpeechTest {
 protected:
  // Waits until the worker has given the voice its `count`-th text.
  void AwaitSpeak(int count) {
    // A failed ASSERT leaves only this helper; the failure is recorded and the calling test runs
    // on.
    ASSERT_TRUE(engine.WaitForCount("Speak", count)) << "text " << count;
  }
  // A counted Speak call does not yet mean that the shared state says speaking. StopSpeech acts on
  // that state, so tests that stop a text wait here first.
  void AwaitSpeaking() {
    ASSERT_TRUE(Eventually([] { return g_speechState.speaking == 1; }));
  }
  // `count` is the total of Speak calls on the engine so far, not a queue position. Waiting for it
  // first makes SetPhase land on that text's voice rather than on the one before it.
  void FinishText(int count) {
    AwaitSpeak(count);
    ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
  }
};

TEST_F(SpeechQueueTest, ATextReadWhileAnotherIsSpokenFollowsOnTheSameWorker) {
  EXPECT_EQ(QueueTextForReading(u"A"), 0u);
  AwaitSpeak(1);
  AwaitSpeaking();
  EXPECT_EQ(QueueTextForReading(u"B"), 0u);
  // The text being spoken stays at the front of the queue until it is finished, so A is still
  // listed beside B.
  EXPECT_EQ(QueuedTexts(), (std::deque<std::u16string>{u"A", u"B"}));
  EXPECT_FALSE(WaitForSpeechIdle(20ms));

  FinishText(1);
  FinishText(2);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), (Texts{u"A", u"B"}));
  EXPECT_EQ(startsAttempted, 1);
  EXPECT_EQ(engine.CountOf("InitializeThread"), 1);
  EXPECT_EQ(engine.CountOf("UninitializeThread"), 1);
}

TEST_F(SpeechQueueTest, StopWhileTheFirstOfThreeIsSpokenDropsTheOthers) {
  QueueTextForReading(u"A");
  AwaitSpeak(1);
  AwaitSpeaking();
  QueueTextForReading(u"B");
  QueueTextForReading(u"C");
  StopSpeech();
  // The queue is empty as soon as StopSpeech returns, including A, which the worker is still
  // handling. Purges are not held here, so the purge itself ends A and no SetPhase is needed.
  EXPECT_EQ(QueuedTexts(), std::deque<std::u16string>{});
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), Texts{u"A"});
  EXPECT_EQ(engine.CountOf("Purge"), 1);
  EXPECT_EQ(startsAttempted, 1);
}

TEST_F(SpeechQueueTest, ATextReadAfterStopBeforeTheWaitEndsIsSpokenNext) {
  engine.HoldPurges(true);  // the voice goes on speaking for a while
  QueueTextForReading(u"A");
  AwaitSpeak(1);
  AwaitSpeaking();
  QueueTextForReading(u"B");
  StopSpeech();
  EXPECT_EQ(QueueTextForReading(u"D"), 0u);  // the voice still speaks
  EXPECT_EQ(QueuedTexts(), std::deque<std::u16string>{u"D"});

  ASSERT_TRUE(engine.SetPhase(FakePhase::Done));  // the purge takes effect
  // B was dropped before it reached the voice, so D is the second Speak call, not the third.
  FinishText(2);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), (Texts{u"A", u"D"}));
  EXPECT_EQ(startsAttempted, 1);
}

TEST_F(SpeechQueueTest, StopBetweenTextsWhileNothingSpeaksDoesNothing) {
  QueueTextForReading(u"A");
  AwaitSpeak(1);
  QueueTextForReading(u"B");
  // Armed only after A has its voice, so the hold catches the creation of B's voice. Armed before
  // A was queued, it would stop A instead.
  engine.HoldAt(FakePoint::CreateVoice);
  ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
  ASSERT_TRUE(engine.WaitUntilHeld(FakePoint::CreateVoice));
  EXPECT_EQ(g_speechState.speaking, 0);
  StopSpeech();
  EXPECT_EQ(QueuedTexts(), std::deque<std::u16string>{u"B"});

  engine.Release(FakePoint::CreateVoice);
  FinishText(2);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), (Texts{u"A", u"B"}));
  EXPECT_EQ(engine.CountOf("Purge"), 0);
}

// `workersStarted` is the expected total for both texts, and serves for thread starts, set-ups and
// tear-downs alike.
struct LateRead {
  const char* name;
  FakePoint workerHeldAt;
  int workersStarted;
};

// A text read just as the worker finishes its last text is spoken exactly
// once: by that worker while it has not yet seen the queue empty,
// otherwise by a new one.
TEST_F(SpeechQueueTest, ATextReadJustAsTheWorkerEndsIsSpokenOnce) {
  const std::vector<LateRead> cases = {
      {"before the worker looks at the queue", FakePoint::ReleaseVoice, 1},
      {"after the worker has seen it empty", FakePoint::UninitializeThread, 2},
  };
  for (const LateRead& late : cases) {
    SCOPED_TRACE(late.name);
    FakeSpeechEngine fresh;
    InstallSpeechEngine(&fresh);
    // The counter belongs to the fixture, not to the fresh engine, so it would otherwise carry
    // over from the previous case.
    startsAttempted = 0;
    fresh.HoldAt(late.workerHeldAt);
    QueueTextForReading(u"A");
    ASSERT_TRUE(fresh.WaitForCount("Speak", 1));
    ASSERT_TRUE(fresh.SetPhase(FakePhase::Done));
    ASSERT_TRUE(fresh.WaitUntilHeld(late.workerHeldAt));

    EXPECT_EQ(QueueTextForReading(u"B"), 0u);
    EXPECT_EQ(startsAttempted, late.workersStarted);
    // A hold stops one thread only, so a second worker passes the same point unhindered later.
    fresh.Release(late.workerHeldAt);
    ASSERT_TRUE(fresh.WaitForCount("Speak", 2));
    ASSERT_TRUE(fresh.SetPhase(FakePhase::Done));
    ASSERT_TRUE(WaitForSpeechIdle(5s));
    EXPECT_EQ(fresh.SpokenTexts(), (Texts{u"A", u"B"}));
    EXPECT_EQ(fresh.CountOf("InitializeThread"), late.workersStarted);
    EXPECT_EQ(fresh.CountOf("UninitializeThread"), late.workersStarted);
    // TearDown looks only at the fixture's engine, so misuses of this one have to be checked here.
    EXPECT_EQ(fresh.Misuses(), std::vector<std::string>{});
  }
  InstallSpeechEngine(&engine);
}

TEST_F(SpeechQueueTest, AFailedThreadStartKeepsTheTextForTheNextRead) {
  constexpr std::uint32_t kNotEnoughMemory = 8;
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  // Used up by one start: the starter swaps it back to 0, so the read of B gets its thread. The
  // refused start still counts, which makes two attempts.
  failNextStart = kNotEnoughMemory;
  EXPECT_EQ(QueueTextForReading(u"A"), kNotEnoughMemory);
  EXPECT_EQ(QueuedTexts(), std::deque<std::u16string>{u"A"});
  EXPECT_FALSE(WaitForSpeechIdle(5s));  // a text is left, no worker runs
  EXPECT_EQ(engine.Calls(), std::vector<std::string>{});

  EXPECT_EQ(QueueTextForReading(u"B"), 0u);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), (Texts{u"A", u"B"}));
  EXPECT_EQ(startsAttempted, 2);
}

TEST_F(SpeechQueueTest, AFailedThreadSetUpKeepsTheTextsQueued) {
  engine.SetInitializeResult(ENGINE_E_FAIL);
  EXPECT_EQ(QueueTextForReading(u"A"), 0u);
  EXPECT_FALSE(WaitForSpeechIdle(5s));
  EXPECT_EQ(QueuedTexts(), std::deque<std::u16string>{u"A"});
  // The exact list also shows that a failed set-up is not paired with UninitializeThread, and that
  // no voice was tried.
  EXPECT_EQ(engine.Calls(), std::vector<std::string>{"InitializeThread"});

  engine.SetInitializeResult(ENGINE_OK);
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  // This read starts a new worker, which takes the leftover A before B.
  QueueTextForReading(u"B");
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), (Texts{u"A", u"B"}));
}

TEST_F(SpeechQueueTest, AnEmptyTextGoesToTheVoiceOnADefaultThread) {
  // With the fixture's starter removed, the queue makes the thread by itself and `startsAttempted`
  // is not touched.
  InstallThreadStarter({});
  QueueTextForReading(u"");
  AwaitSpeak(1);
  EXPECT_FALSE(WaitForSpeechIdle(20ms));  // the empty request is waited for
  ASSERT_TRUE(engine.SetPhase(FakePhase::Done));
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  EXPECT_EQ(engine.SpokenTexts(), Texts{u""});
}

TEST_F(SpeechQueueTest, TheRateIsReadWithoutTheLockBeforeEachText) {
  std::atomic<int> readsWithLockHeld{0};
  InstallSpeedTextSource([&] {
    // The source runs inside the queue's call, so a lock held there would keep the probe thread
    // out until its 2 s limit and be counted.
    if (!AnotherThreadCanTakeSpeechLock()) ++readsWithLockHeld;
    std::lock_guard lock(speedMutex);
    return speedText;
  });
  SetSpeedText(u" 5");
  QueueTextForReading(u"A");
  AwaitSpeak(1);
  // A has already reached Speak, so its rate was read as 5 and this change can only affect B.
  SetSpeedText(u"-3");  // takes effect with the next text
  QueueTextForReading(u"B");
  FinishText(1);
  FinishText(2);
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  const std::vector<std::string> calls = engine.Calls();
  const auto five = std::find(calls.begin(), calls.end(), "SetRate 5");
  const auto minusThree = std::find(calls.begin(), calls.end(), "SetRate -3");
  EXPECT_NE(five, calls.end());
  EXPECT_NE(minusThree, calls.end());
  EXPECT_LT(five, minusThree);
  EXPECT_EQ(readsWithLockHeld, 0);
}

TEST_F(SpeechQueueTest, WithoutASourceTheRateIsZero) {
  engine.SpeakAutomatically([](const std::u16string&) { return 0us; });
  SetSpeedText(u"7");
  QueueTextForReading(u"A");
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  InstallSpeedTextSource({});  // the rate of the text before must not stay
  QueueTextForReading(u"B");
  ASSERT_TRUE(WaitForSpeechIdle(5s));
  const std::vector<std::string> calls = engine.Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetRate 7"), 1);
  // The second text must set 0 explicitly; a rate left over from the first would show as a second
  // "SetRate 7".
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetRate 0"), 1);
}

// `textsGivenToSpeak` counts texts that reached Speak, refused or not, which is why a refusing
// engine expects 3 and the others 0.
struct SilentDrain {
  const char* name;
  std::function<void(FakeSpeechEngine&)> script;
  int textsGivenToSpeak;
};

TEST_F(SpeechQueueTest, TextsThatCannotBeSpokenDrainSilently) {
  const std::vector<SilentDrain> cases = {
      {"no runtime", [](FakeSpeechEngine&) { InstallSpeechEngine(nullptr); },
       0},
      {"no voice object",
       [](FakeSpeechEngine& e) {
         e.SetCreateVoiceResult(ENGINE_E_NOT_REGISTERED);
       },
       0},
      {"no Japanese voice",
       [](FakeSpeechEngine& e) { e.SetTokenAvailable(false); }, 0},
      {"text refused",
       [](FakeSpeechEngine& e) { e.SetSpeakResult(ENGINE_E_FAIL); }, 3},
  };
  for (const SilentDrain& drain : cases) {
    SCOPED_TRACE(drain.name);
    FakeSpeechEngine fresh;
    InstallSpeechEngine(&fresh);
    // Runs after the fresh engine is installed because the "no runtime" script replaces it with
    // null; the other order would undo that.
    drain.script(fresh);
    for (const char16_t* text : {u"A", u"B", u"C"}) {
      EXPECT_EQ(QueueTextForReading(text), 0u);
    }
    // Unlike a failed thread set-up, which keeps the texts queued, these failures use up each
    // text, so the worker reaches idle.
    ASSERT_TRUE(WaitForSpeechIdle(5s));
    EXPECT_EQ(fresh.SpokenTexts().size(),
              static_cast<std::size_t>(drain.textsGivenToSpeak));
    EXPECT_EQ(fresh.LiveObjects(), 0);
    EXPECT_EQ(fresh.Misuses(), std::vector<std::string>{});
  }
  InstallSpeechEngine(&engine);
}

}  // namespace
