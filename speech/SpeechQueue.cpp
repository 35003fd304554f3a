#include "speech/SpeechQueue.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "common/WideText.h"
#include "speech/SpeechRate.h"
#include "speech/SpeechState.h"
#include "speech/VoiceControl.h"

SpeechQueue& g_speechQueue = *new SpeechQueue;

namespace {

// What the front end installs, and the count of worker threads that have
// not yet reached their very end. Guarded by SpeechLock. Never destroyed,
// like the queue.
struct WorkerControl {
  std::function<std::u16string()> speedTextSource;
  SpeechThreadStarter starter;
  int aliveWorkers = 0;
  std::condition_variable workerEnded;
};

WorkerControl& Control() {
  static WorkerControl& control = *new WorkerControl;
  return control;
}

std::uint32_t StartDetachedThread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return 0;
  } catch (const std::system_error& error) {
    const int code = error.code().value();
    return code != 0 ? static_cast<std::uint32_t>(code) : 1;
  }
}

// The worker's last hold of the lock: from here on it uses nothing shared.
void EndWorkerLocked() {
  --Control().aliveWorkers;
  Control().workerEnded.notify_all();
}

std::u16string ReadSpeedText() {
  std::function<std::u16string()> source;
  {
    std::lock_guard lock(SpeechLock);
    source = Control().speedTextSource;
  }
  return source ? source() : std::u16string();
}

// Speaks texts front first until the worker sees the queue empty; it then
// clears workerRunning in that same hold of the lock.
void SpeakQueuedTexts() {
  {
    std::lock_guard lock(SpeechLock);
    if (g_speechQueue.texts.empty()) {
      g_speechQueue.workerRunning = false;
      return;
    }
  }
  for (;;) {
    // The rate is read without the lock: the front end may have to ask the
    // user-interface thread, which may be waiting for the lock.
    g_speechState.rate = RateFromSpeedText(ReadSpeedText());
    std::u16string copy;
    {
      std::lock_guard lock(SpeechLock);
      if (g_speechQueue.texts.empty()) {  // STOP emptied it meanwhile
        g_speechQueue.workerRunning = false;
        return;
      }
      const std::u16string& front = g_speechQueue.texts.front();
      copy.assign(front.c_str(), BoundedLength(front.c_str()));
      g_speechQueue.frontTaken = true;
    }
    SpeakText(copy.c_str(), g_speechState);
    copy = std::u16string();
    std::lock_guard lock(SpeechLock);
    if (g_speechQueue.frontTaken) {
      g_speechQueue.texts.pop_front();
      g_speechQueue.frontTaken = false;
    }
    if (g_speechQueue.texts.empty()) {
      g_speechQueue.workerRunning = false;
      return;
    }
  }
}

}  // namespace

std::uint32_t QueueTextForReading(std::u16string text) {
  {
    std::lock_guard lock(SpeechLock);
    g_speechQueue.texts.push_back(std::move(text));
  }
  if (IsSpeechBusy(g_speechState)) return 0;
  SpeechThreadStarter starter;
  {
    std::lock_guard lock(SpeechLock);
    if (g_speechQueue.workerRunning) return 0;
    g_speechQueue.workerRunning = true;
    ++Control().aliveWorkers;
    starter = Control().starter;
  }
  const std::uint32_t error =
      starter ? starter(SpeechWorker) : StartDetachedThread(SpeechWorker);
  if (error != 0) {
    std::lock_guard lock(SpeechLock);
    g_speechQueue.workerRunning = false;
    EndWorkerLocked();
  }
  return error;
}

void SpeechWorker() {
  SpeechEngine* engine = InstalledSpeechEngine();
  if (engine != nullptr && engine->InitializeThread() < 0) {
    // The texts stay queued for the next worker.
    std::lock_guard lock(SpeechLock);
    g_speechQueue.workerRunning = false;
    EndWorkerLocked();
    return;
  }
  SpeakQueuedTexts();
  if (engine != nullptr) engine->UninitializeThread();
  std::lock_guard lock(SpeechLock);
  EndWorkerLocked();
}

void StopSpeech() {
  std::lock_guard lock(SpeechLock);
  if (!PurgeSpeakingVoiceLocked()) return;
  DropQueuedTextsLocked();
}

void DropQueuedTextsLocked() {
  g_speechQueue.texts.clear();
  g_speechQueue.frontTaken = false;
}

void InstallSpeedTextSource(std::function<std::u16string()> source) {
  std::lock_guard lock(SpeechLock);
  Control().speedTextSource = std::move(source);
}

void InstallThreadStarter(SpeechThreadStarter starter) {
  std::lock_guard lock(SpeechLock);
  Control().starter = std::move(starter);
}

bool WaitForSpeechIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(SpeechLock);
  if (!Control().workerEnded.wait_for(
          lock, timeout, [] { return Control().aliveWorkers == 0; })) {
    return false;
  }
  return g_speechQueue.texts.empty();
}
