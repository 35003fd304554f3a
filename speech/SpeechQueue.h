// The queue of texts waiting to be spoken and the worker thread that speaks
// them, one burst of texts per worker. Built on voice control
// (VoiceControl.h), which knows nothing of the queue.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

struct SpeechQueue {
  // Oldest first: the front is being spoken or is the next to be spoken.
  std::deque<std::u16string> texts;
  // A worker has been started and has not yet decided to end.
  bool workerRunning = false;
  // The worker has copied the front text and is speaking it; cleared when
  // that text leaves the queue, so that the worker never removes a text that
  // arrived after STOP emptied the queue.
  bool frontTaken = false;
};

// The one queue of the program; every field is used only under SpeechLock.
// It is never destroyed, so a worker still running at process end never
// sees it torn down.
extern SpeechQueue& g_speechQueue;

// Appends `text` (the queue owns it from now on) and starts a worker unless
// a voice is speaking or a worker runs already. 0, or the error code of the
// failed thread creation; the text then stays queued for the next worker.
// Called on the user-interface thread; returns at once.
std::uint32_t QueueTextForReading(std::u16string text);

// The body of a worker thread: sets the engine up for the thread, speaks
// the queued texts front first, reading the rate before each text, and ends
// when the queue is empty. Started only by QueueTextForReading.
void SpeechWorker();

// STOP, on the user-interface thread: in one hold of SpeechLock, and only
// while a voice is speaking, purges the voice and drops every queued text.
// While `speaking` is 0 nothing at all happens and the queue keeps its
// texts.
void StopSpeech();

// Drops every queued text and clears frontTaken; the caller holds
// SpeechLock. Part of StopSpeech.
void DropQueuedTextsLocked();

// Gives the worker the current text of the speed box. Called on the worker
// before each text without SpeechLock held, so it must not wait for a
// thread that may be waiting for the lock. No source: the rate is 0.
void InstallSpeedTextSource(std::function<std::u16string()> source);

// Starts `body` on a new thread that nobody joins; returns 0 or a non-zero
// error code when no thread could be created. The default uses a detached
// std::thread and returns the std::system_error's code. An empty function
// puts the default back.
using SpeechThreadStarter =
    std::function<std::uint32_t(std::function<void()> body)>;
void InstallThreadStarter(SpeechThreadStarter starter);

// Waits until no worker thread is alive any more, at most `timeout`. True
// when then also the queue is empty (everything was spoken or dropped);
// false when the time ran out, or when texts are left with no worker to
// speak them because a thread could not be created or set up. Once it
// returns true, no worker uses the engine until the next text is queued, so
// the engine may be replaced or destroyed.
bool WaitForSpeechIdle(std::chrono::milliseconds timeout);
