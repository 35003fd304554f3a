// Many event sources (Read, the hand-over from a second start, STOP, Pause,
// Resume) fire at random moments, while the fake engine speaks each text for
// a random short time and some thread starts fail. As in the program, the
// calls themselves run one at a time, as on the one user-interface thread;
// the worker runs freely beside them. Afterwards every text must have been
// spoken exactly once and in queue order, or dropped by a STOP that came
// after it; no text may wait with no worker unless its start failed; at
// most one voice may have existed at a time; nothing may deadlock (a
// watchdog ends the process) or use a released object (the fake engine, the
// fixture's release hook and the sanitizers watch for that).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "speech/tests/SpeechFixture.h"

namespace {

constexpr int kSources = 4;
constexpr int kEventsPerSource = 1200;
constexpr auto kWatchdogLimit = 60s;

class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          const auto deadline =
              std::chrono::steady_clock::now() + kWatchdogLimit;
          while (!done_) {
            if (std::chrono::steady_clock::now() > deadline) {
              std::fprintf(stderr, "speech stress test: deadlock\n");
              std::abort();
            }
            std::this_thread::sleep_for(10ms);
          }
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// What the user-interface calls did, in the order they ran.
struct UiRecord {
  std::int64_t nextTicket = 0;
  std::map<std::u16string, std::int64_t> queuedAt;
  std::vector<std::int64_t> stops;
  std::int64_t lastReadWithWorker = -1;  // the last Read that returned 0
  int failedStarts = 0;
  int textsWaitingWithoutWorker = 0;

  // Only a failed start may leave texts waiting: every text queued before a
  // Read that started (or found) a worker is that worker's to speak. Run
  // between user-interface calls: with no worker marked running, nobody but
  // the next call can touch the queue.
  void CheckNoTextIsForgotten() {
    std::lock_guard lock(SpeechLock);
    if (g_speechQueue.workerRunning) return;
    for (const std::u16string& text : g_speechQueue.texts) {
      if (queuedAt[text] <= lastReadWithWorker) ++textsWaitingWithoutWorker;
    }
  }
};

std::u16string TextName(int source, int number) {
  std::u16string name = u"s";
  for (char c : std::to_string(source) + "-" + std::to_string(number)) {
    name += static_cast<char16_t>(c);
  }
  return name;
}

// Waits until no worker is marked running, resuming any paused text so
// that it can end.
bool WaitUntilNoWorkerRuns() {
  return Eventually(
      [] {
        ResumeSpeech();
        std::lock_guard lock(SpeechLock);
        return !g_speechQueue.workerRunning;
      },
      30s);
}

using SpeechStressTest = SpeechTest;

TEST_F(SpeechStressTest, RandomInterleavingsKeepEveryTextOnceAndInOrder) {
  Watchdog watchdog;
  engine.SetRecordPolls(false);
  std::mutex randomMutex;
  std::mt19937 random(20120401);
  engine.SpeakAutomatically([&](const std::u16string&) {
    std::lock_guard lock(randomMutex);
    return FakeSpeechEngine::Duration(
        std::uniform_int_distribution<int>(0, 500)(random));
  });
  std::atomic<bool> startsMayFail{true};
  InstallThreadStarter([&](std::function<void()> body) -> std::uint32_t {
    {
      std::lock_guard lock(randomMutex);
      if (startsMayFail &&
          std::uniform_int_distribution<int>(0, 19)(random) == 0) {
        return 8;
      }
    }
    std::thread(std::move(body)).detach();
    return 0;
  });

  std::atomic<bool> sourcesDone{false};
  std::thread speedBox([&] {  // the front end publishing new speed texts
    std::minstd_rand local(7);
    while (!sourcesDone) {
      SetSpeedText(
          std::u16string(1, static_cast<char16_t>(u'0' + local() % 10)));
      std::this_thread::sleep_for(300us);
    }
  });

  std::mutex uiThread;  // the calls run one at a time, as on one thread
  UiRecord record;
  const auto read = [&](const std::u16string& text) {
    const std::int64_t ticket = record.nextTicket++;
    record.queuedAt[text] = ticket;
    if (QueueTextForReading(text) == 0) {
      record.lastReadWithWorker = ticket;
    } else {
      ++record.failedStarts;
    }
  };
  std::vector<std::thread> sources;
  for (int source = 0; source < kSources; ++source) {
    sources.emplace_back([&, source] {
      std::minstd_rand local(static_cast<unsigned>(source + 1));
      for (int n = 0; n < kEventsPerSource; ++n) {
        std::this_thread::sleep_for(std::chrono::microseconds(local() % 2000));
        const unsigned choice = local() % 100;
        std::lock_guard onUiThread(uiThread);
        record.CheckNoTextIsForgotten();
        if (choice < 40) {
          read(TextName(source, n));  // Read or a hand-over
        } else if (choice < 43) {
          StopSpeech();
          record.stops.push_back(record.nextTicket++);
        } else if (choice < 53) {
          PauseSpeech();
        } else if (choice < 70) {
          ResumeSpeech();
        } else {
          IsSpeechBusy(g_speechState);
        }
      }
    });
  }
  for (std::thread& source : sources) source.join();
  sourcesDone = true;
  speedBox.join();

  ASSERT_TRUE(WaitUntilNoWorkerRuns());
  record.CheckNoTextIsForgotten();
  EXPECT_EQ(record.textsWaitingWithoutWorker, 0)
      << "texts waited with no worker to speak them";
  // A last Read picks up the texts that a failed start left waiting.
  startsMayFail = false;
  const std::u16string last = u"last";
  read(last);
  ASSERT_TRUE(Eventually(
      [] {
        ResumeSpeech();
        return WaitForSpeechIdle(10ms);
      },
      30s));

  const std::vector<std::u16string> spoken = engine.SpokenTexts();
  std::map<std::u16string, int> timesSpoken;
  std::int64_t previous = -1;
  for (const std::u16string& text : spoken) {
    ASSERT_TRUE(record.queuedAt.count(text)) << "spoken but never queued";
    EXPECT_EQ(++timesSpoken[text], 1) << "spoken twice";
    EXPECT_GT(record.queuedAt[text], previous) << "spoken out of order";
    previous = record.queuedAt[text];
  }
  std::size_t dropped = 0;
  for (const auto& [text, ticket] : record.queuedAt) {
    if (timesSpoken.count(text) != 0) continue;
    ++dropped;
    EXPECT_TRUE(std::any_of(record.stops.begin(), record.stops.end(),
                            [&](std::int64_t stop) { return stop > ticket; }))
        << "a text was lost without a STOP";
  }
  EXPECT_EQ(timesSpoken.count(last), 1u);
  EXPECT_LE(engine.MaxLiveVoices(), 1);
  std::printf(
      "%zu texts queued, %zu spoken, %zu dropped by %zu STOPs, %d pauses, "
      "%d failed starts, %d workers\n",
      record.queuedAt.size(), spoken.size(), dropped, record.stops.size(),
      engine.CountOf("Pause"), record.failedStarts,
      engine.CountOf("InitializeThread"));
}

}  // namespace
