// A fixture for tests of voice control and the queue: a fresh fake engine,
// a thread starter that counts (and can refuse) starts, and a speed box
// whose text the test sets. Each test must leave no worker and no text
// behind; the fixture checks that, and that the engine saw no misuse.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "speech/SpeechQueue.h"
#include "speech/SpeechState.h"
#include "speech/VoiceControl.h"
#include "speech/testing/FakeSpeechEngine.h"

using namespace std::chrono_literals;

// Waits until `condition` holds; false after `timeout`.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Whether another thread can take SpeechLock while the caller waits, as the
// user-interface thread must be able to while the caller waits for it. A
// probe that cannot get the lock is left to take it once it is free.
inline bool AnotherThreadCanTakeSpeechLock() {
  auto taken = std::make_shared<std::atomic<bool>>(false);
  std::thread probe([taken] {
    std::lock_guard lock(SpeechLock);
    *taken = true;
  });
  if (Eventually([&] { return taken->load(); }, 2s)) {
    probe.join();
    return true;
  }
  probe.detach();
  return false;
}

inline std::deque<std::u16string> QueuedTexts() {
  std::lock_guard lock(SpeechLock);
  return g_speechQueue.texts;
}

class SpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSpeechEngine(&engine);
    InstallThreadStarter([this](std::function<void()> body) -> std::uint32_t {
      ++startsAttempted;
      if (!AnotherThreadCanTakeSpeechLock()) ++startsWithLockHeld;
      if (const std::uint32_t error = failNextStart.exchange(0)) return error;
      std::thread(std::move(body)).detach();
      return 0;
    });
    InstallSpeedTextSource([this] {
      std::lock_guard lock(speedMutex);
      return speedText;
    });
    // Every object must have left the shared state before it is released.
    engine.SetReleaseHook([](std::string_view kind, const void* object) {
      std::lock_guard lock(SpeechLock);
      const SpeechState& state = g_speechState;
      if (object == state.voice || object == state.category ||
          object == state.token || object == state.tokenEnum) {
        ADD_FAILURE() << kind << " released while still in the speech state";
      }
    });
  }

  void TearDown() override {
    if (!WaitForSpeechIdle(5s)) {
      ADD_FAILURE() << "the test left a worker or queued texts behind";
      for (FakePoint point :
           {FakePoint::InitializeThread, FakePoint::UninitializeThread,
            FakePoint::CreateVoice, FakePoint::Speak,
            FakePoint::ReleaseVoice}) {
        engine.Release(point);
      }
      Eventually([this] {
        engine.SetPhase(FakePhase::Done);
        return WaitForSpeechIdle(10ms);
      });
      std::lock_guard lock(SpeechLock);
      DropQueuedTextsLocked();
    }
    EXPECT_EQ(engine.Misuses(), std::vector<std::string>{});
    EXPECT_EQ(engine.LiveObjects(), 0);
    EXPECT_EQ(startsWithLockHeld, 0) << "a thread was started under the lock";
    {
      std::lock_guard lock(SpeechLock);
      EXPECT_EQ(g_speechState.speaking, 0);
      EXPECT_EQ(g_speechState.voice, nullptr);
      EXPECT_FALSE(g_speechQueue.workerRunning);
      EXPECT_FALSE(g_speechQueue.frontTaken);
    }
    InstallSpeechEngine(nullptr);
    InstallThreadStarter({});
    InstallSpeedTextSource({});
    g_speechState.rate = 0;
  }

  void SetSpeedText(std::u16string text) {
    std::lock_guard lock(speedMutex);
    speedText = std::move(text);
  }

  FakeSpeechEngine engine;
  std::atomic<int> startsAttempted{0};
  std::atomic<int> startsWithLockHeld{0};
  std::atomic<std::uint32_t> failNextStart{0};
  std::mutex speedMutex;
  std::u16string speedText;
};
