// The engine choice: the preferred engine (the Speech Platform runtime)
// speaks only when it offers a Japanese voice, the fallback (Talvoro's own
// engine) otherwise; the choice is made off the caller's thread.
#include <future>
#include <string>
#include <vector>

#include "speech/SpeechEngineChoice.h"
#include "speech/tests/SpeechFixture.h"

namespace {

constexpr char16_t kText[] = u"こんにちは";

// SpeakText through `engine` on a thread of its own, as the worker does.
EngineResult SpeakThrough(SpeechEngine& engine) {
  InstallSpeechEngine(&engine);
  auto result = std::async(std::launch::async, [&engine] {
    SpeechState state;
    const EngineResult setUp = engine.InitializeThread();
    const EngineResult spoken = SpeakText(kText, state);
    if (setUp >= 0) engine.UninitializeThread();
    return spoken;
  });
  const EngineResult spoken = result.get();
  InstallSpeechEngine(nullptr);
  return spoken;
}

void SpeakAtOnce(FakeSpeechEngine& engine) {
  engine.SpeakAutomatically(
      [](const std::u16string&) { return FakeSpeechEngine::Duration(0); });
}

TEST(SpeechEngineChoiceTest, TheRuntimeSpeaksOnlyWhenItOffersAJapaneseVoice) {
  struct Case {
    const char* name;
    void (*script)(FakeSpeechEngine&);
    bool runtimeSpeaks;
  };
  const Case cases[] = {
      {"a Japanese voice", [](FakeSpeechEngine&) {}, true},
      {"no Japanese voice",
       [](FakeSpeechEngine& e) { e.SetTokenAvailable(false); }, false},
      {"no token list",
       [](FakeSpeechEngine& e) { e.SetEnumeratorAvailable(false); }, false},
      {"no token category (the runtime is absent)",
       [](FakeSpeechEngine& e) {
         e.SetCategoryAvailable(false);
         e.SetCreateVoiceResult(ENGINE_E_NOT_REGISTERED);
       },
       false},
      {"its threads cannot be set up",
       [](FakeSpeechEngine& e) { e.SetInitializeResult(ENGINE_E_FAIL); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSpeechEngine runtime;
    FakeSpeechEngine own;
    c.script(runtime);
    SpeakAtOnce(runtime);
    SpeakAtOnce(own);
    int made = 0;
    {
      SpeechEngineChoice choice(runtime, [&] {
        ++made;
        return &own;
      });
      EXPECT_EQ(choice.Chosen(),
                c.runtimeSpeaks ? static_cast<SpeechEngine*>(&runtime) : &own);
      EXPECT_GE(SpeakThrough(choice), 0);
    }
    const std::vector<std::u16string> spoken{kText};
    EXPECT_EQ(runtime.SpokenTexts(),
              c.runtimeSpeaks ? spoken : std::vector<std::u16string>{});
    EXPECT_EQ(own.SpokenTexts(),
              c.runtimeSpeaks ? std::vector<std::u16string>{} : spoken);
    // The own engine is made only when it is needed.
    EXPECT_EQ(made, c.runtimeSpeaks ? 0 : 1);
    // The look at the runtime ran on a thread set up for it, and let go of
    // everything it obtained.
    EXPECT_EQ(runtime.LiveObjects(), 0);
    EXPECT_TRUE(runtime.Misuses().empty()) << runtime.Misuses().front();
    EXPECT_TRUE(own.Misuses().empty()) << own.Misuses().front();
  }
}

TEST(SpeechEngineChoiceTest, IsMadeOffTheCallersThreadAndWaitedForByTheWorker) {
  FakeSpeechEngine runtime;
  FakeSpeechEngine own;
  runtime.SetTokenAvailable(false);
  runtime.HoldAt(FakePoint::InitializeThread);
  SpeechEngineChoice choice(runtime, [&] { return &own; });
  // Made while the look at the runtime is still held.
  ASSERT_TRUE(runtime.WaitUntilHeld(FakePoint::InitializeThread));
  auto category = std::async(std::launch::async,
                             [&] { return choice.CreateTokenCategory(); });
  EXPECT_EQ(category.wait_for(50ms), std::future_status::timeout);
  runtime.Release(FakePoint::InitializeThread);
  ASSERT_EQ(category.wait_for(5s), std::future_status::ready);
  EXPECT_NE(category.get(), nullptr);
  EXPECT_EQ(own.CountOf("CreateTokenCategory"), 1);
}

TEST(SpeechEngineChoiceTest, WithNoEngineAtAllNothingIsSpoken) {
  FakeSpeechEngine runtime;
  runtime.SetTokenAvailable(false);
  SpeechEngineChoice choice(runtime, [] { return nullptr; });
  EXPECT_EQ(choice.Chosen(), nullptr);
  EXPECT_EQ(SpeakThrough(choice), ENGINE_E_NOT_REGISTERED);
  EXPECT_TRUE(runtime.SpokenTexts().empty());
}

}  // namespace
