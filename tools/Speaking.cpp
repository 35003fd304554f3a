#include "tools/Speaking.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/japanese/data/DataFileCheck.h"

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

// The progress line of a long --wav on a terminal: the share of the text
// written and the time it will still take, redrawn twice a second at most.
class WavProgress {
 public:
  using Clock = std::chrono::steady_clock;

  void Show(std::size_t done, std::size_t size) {
    const Clock::time_point now = Clock::now();
    if (size == 0 || done == 0 || now - shown_ < milliseconds(500)) return;
    shown_ = now;
    const double share = static_cast<double>(done) / static_cast<double>(size);
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const auto left = static_cast<long>(elapsed * (1 - share) / share + 0.5);
    char line[96];
    std::snprintf(line, sizeof line,
                  "\rtalvoro-say: %3.0f %% written, about %ld:%02ld left ",
                  share * 100, left / 60, left % 60);
    std::cerr << line << std::flush;
    drawn_ = true;
  }
  ~WavProgress() {
    if (drawn_) std::cerr << "\r\033[K" << std::flush;  // the line goes
  }

 private:
  const Clock::time_point start_ = Clock::now();
  Clock::time_point shown_ = start_;
  bool drawn_ = false;
};

}  // namespace

int SpeakThroughCore(const SpeakRequest& request) {
  StopSignals stopSignals;  // before the slow set-up, which may be stopped too
  std::string error;
  std::mutex outputMutex;
  std::string outputError;
  JapaneseEngineOptions options = request.engine;
  options.platform = LinuxEnginePlatform(request.output);
  WavProgress progress;
  if (!request.output.wavPath.empty() && isatty(STDERR_FILENO)) {
    options.onProgress = [&progress](std::size_t done, std::size_t size) {
      progress.Show(done, size);
    };
  }
  options.onOutputError = [&](const std::string& message) {
    std::lock_guard<std::mutex> lock(outputMutex);
    if (outputError.empty()) outputError = message;
  };

  int result = 0;
  {
    std::unique_ptr<SpeechEngine> engine =
        CreateJapaneseSpeechEngine(options, error);
    if (!engine) {
      std::cerr << "talvoro-say: " << error << '\n';
      return kExitOutputFailed;
    }
    // Only the dictionary and the voice that speaks are set up.
    if (!SetUpJapaneseSpeechEngine(*engine, error)) {
      // A dictionary that cannot load has been told of, naming its file.
      if (!DataProblemReported(error))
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
