#include "tools/Speaking.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"

namespace {

using std::chrono::milliseconds;

// Ctrl+C and SIGTERM are taken by a thread of their own (sigwait), so that
// stopping may take the speech lock, which a signal handler must not. That
// thread then stops the speech: StopSpeech acts only once the voice reports
// speech, so it is asked again until talvoro-say ends.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    // Blocked before the core and the engine start their threads, so that
    // these inherit the mask and only sigwait receives them (espeak-ng's own
    // threads, made when it is first set up, block every signal).
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    waiter_ = std::thread([this] {
      int signal = 0;
      if (sigwait(&signals_, &signal) != 0 || finished_) return;
      received_ = signal;
      while (!finished_) {
        StopSpeech();
        std::this_thread::sleep_for(milliseconds(20));
      }
    });
  }
  ~StopSignals() {
    finished_ = true;
    if (received_ == 0) pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  int Received() const { return received_; }

 private:
  sigset_t signals_;
  sigset_t previous_;
  std::atomic<int> received_{0};
  std::atomic<bool> finished_{false};
  std::thread waiter_;
};

}  // namespace

int SpeakThroughCore(const SpeakRequest& request) {
  StopSignals stopSignals;  // before the slow set-up, which may be stopped too
  std::string error;
  std::mutex outputMutex;
  std::string outputError;
  LinuxEngineOptions options = request.engine;
  options.onOutputError = [&](const std::string& message) {
    std::lock_guard<std::mutex> lock(outputMutex);
    if (outputError.empty()) outputError = message;
  };

  int result = 0;
  {
    std::unique_ptr<SpeechEngine> engine =
        CreateLinuxSpeechEngine(options, error);
    if (!engine) {
      std::cerr << "talvoro-say: " << error << '\n';
      return kExitOutputFailed;
    }
    // Only the dictionary and the voice that speaks are set up.
    if (!SetUpLinuxSpeechEngine(*engine, error)) {
      std::cerr << "talvoro-say: cannot speak: " << error << '\n';
      return kExitSpeechUnavailable;
    }
    if (stopSignals.Received() != 0) return kExitInterrupted;
    InstallSpeechEngine(engine.get());
    // The rate reaches voice control as the speed box's text would.
    const std::string rateDigits = std::to_string(request.rate);
    const std::u16string rateText(rateDigits.begin(), rateDigits.end());
    InstallSpeedTextSource([rateText] { return rateText; });

    if (const std::uint32_t code = QueueTextForReading(request.text)) {
      std::cerr << "talvoro-say: cannot start the speech worker (error " << code
                << ")\n";
      result = 1;
    }
    // Woken when the worker ends; Ctrl+C stops the speech from its thread.
    while (result == 0 && !WaitForSpeechIdle(milliseconds(1000))) {
    }
    InstallSpeechEngine(nullptr);
  }  // the engine, and with it the WAV file, is finished here

  if (stopSignals.Received() != 0) return kExitInterrupted;
  std::lock_guard<std::mutex> lock(outputMutex);
  if (!outputError.empty()) {
    std::cerr << "talvoro-say: " << outputError << '\n';
    return kExitOutputFailed;
  }
  return result;
}
