// The Linux Japanese engine, installed for the speech worker for the
// program's life. It sets itself up on a thread of its own, so that the
// window does not wait for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class SpeechEngine;

class SpeechEngineSetUp {
 public:
  // `report` is told of every problem the engine meets, from any thread
  // (see EngineProblems).
  explicit SpeechEngineSetUp(
      std::function<void(const std::string& message)> report);
  ~SpeechEngineSetUp();
  SpeechEngineSetUp(const SpeechEngineSetUp&) = delete;
  SpeechEngineSetUp& operator=(const SpeechEngineSetUp&) = delete;

  // Waits a little for the worker to end; false when it still runs, and the
  // engine must then be left alone.
  bool WaitUntilIdle();

 private:
  std::unique_ptr<SpeechEngine> engine_;
  bool idle_ = true;
};
