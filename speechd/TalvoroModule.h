// The output module itself: requests read from speech-dispatcher, speech
// through the Linux engine in this process (its own PulseAudio stream), and
// the events written back as the audio goes out.
//
// Threads: the one that runs Run (requests and their replies), the engine's
// own, and an event thread that turns the engine's playback reports into
// events. `lock_` guards the module's state and its output; it is held from
// a command's first line to its final reply, so that no event falls between
// them, and while events are written.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/SpeechEngine.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speechd/MessageEvents.h"
#include "speechd/ModuleProtocol.h"
#include "speechd/ModuleSettings.h"

class JapaneseVoice;

class TalvoroModule {
 public:
  // Replies and events go to `outputFd`; `config` is talvoro.conf's text.
  TalvoroModule(int outputFd, const ModuleConfig& config);
  ~TalvoroModule();
  TalvoroModule(const TalvoroModule&) = delete;
  TalvoroModule& operator=(const TalvoroModule&) = delete;

  // Serves the requests read from `inputFd` until QUIT, the end of the
  // input or a broken output.
  void Run(int inputFd);

 private:
  struct Voice {
    std::string name;
    std::unique_ptr<EngineToken> token;
  };
  // What the engine told, for the event thread.
  struct EngineReport {
    PlaybackProgress progress;
    bool failed = false;  // the output broke down: the speech is gone
  };

  // All of these run with lock_ held.
  void Handle(const ModuleRequest& request);
  std::string Init();
  bool SetAudio(const ModuleRequest& request);
  bool Speak(const ModuleRequest& request);
  bool EnsureVoice();
  void ApplySettings();
  void Stop();
  void Pause();
  void Apply(const MessageEvents::Reaction& reaction);
  void Write(const std::string& lines);

  void Report(const EngineReport& report);
  void EventThread();

  const int outputFd_;
  const ModuleConfig config_;

  std::mutex lock_;
  ModuleProtocolReader reader_;
  SpeechSettings settings_;
  std::unique_ptr<SpeechEngine> engine_;
  std::vector<Voice> voices_;
  std::unique_ptr<EngineVoice> voice_;
  JapaneseVoice* linuxVoice_ = nullptr;
  std::string currentVoice_;
  MessageEvents events_;
  bool outputBroken_ = false;
  bool quit_ = false;

  // The engine's reports, taken under reportsMutex_ alone (the engine calls
  // with its own lock held).
  std::mutex reportsMutex_;
  std::condition_variable reportsChanged_;
  std::deque<EngineReport> reports_;
  std::optional<std::chrono::steady_clock::time_point> pauseDeadline_;
  bool closing_ = false;
  std::thread eventThread_;
};
