// talvoro-engine-probe OUTPUT VOICE RATE TEXT_FILE: speaks the UTF-8 text of
// TEXT_FILE with the Japanese engine's voice VOICE (its id: mei_normal,
// m001) at RATE (-10..10), through a player that writes every sample it
// pulls to OUTPUT as raw PCM (16-bit little-endian, mono, the voice's rate),
// as fast as the engine makes them. Exit code 0 once the text has been
// spoken whole, 1 otherwise (with a message on standard error).
//
// It runs the engine as the Windows program does, with a player of its own
// in place of waveOut, so that its samples can be compared with Linux's.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <utf8.h>

#include "speech/japanese/audio/AudioPlayer.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"

namespace {

// Pulls whatever the voice offers and appends it to the file.
class RawFilePlayer final : public AudioPlayer {
 public:
  RawFilePlayer(PlaybackSource& source, std::uint64_t id,
                std::shared_ptr<std::FILE> file, bool startPaused)
      : source_(source), id_(id), file_(std::move(file)), paused_(startPaused) {
    thread_ = std::thread(&RawFilePlayer::Run, this);
  }
  ~RawFilePlayer() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  RawFilePlayer(const RawFilePlayer&) = delete;
  RawFilePlayer& operator=(const RawFilePlayer&) = delete;

  void Kick() override {
    Wake([] {});
  }
  void SetPaused(bool paused) override {
    Wake([&] { paused_ = paused; });
  }
  void Flush() override {}
  bool Failed() const override { return failed_; }

 private:
  template <typename Change>
  void Wake(Change change) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      change();
      kicked_ = true;
    }
    wake_.notify_all();
  }

  void Run() {
    std::vector<std::int16_t> buffer(4096);
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return stopping_ || (kicked_ && !paused_); });
      if (stopping_) return;
      kicked_ = false;
      lock.unlock();
      for (bool more = true; more && !failed_;) {
        const PlaybackSource::Pulled pulled =
            source_.Pull(buffer.data(), buffer.size());
        if (pulled.count > 0 &&
            std::fwrite(buffer.data(), sizeof buffer[0], pulled.count,
                        file_.get()) != pulled.count) {
          failed_ = true;
          source_.PlaybackFailed(id_, "cannot write the output file");
        }
        if (pulled.allPulled) source_.PlayedOut(pulled.mark);
        more = !pulled.allPulled && pulled.count == buffer.size();
      }
      lock.lock();
    }
  }

  PlaybackSource& source_;
  const std::uint64_t id_;
  const std::shared_ptr<std::FILE> file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool kicked_ = true;
  bool paused_;
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

int Fail(const std::string& message) {
  std::cerr << "talvoro-engine-probe: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    return Fail("usage: talvoro-engine-probe OUTPUT VOICE RATE TEXT_FILE");
  }
  std::ifstream in(argv[4], std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  if (!in || !utf8::is_valid(utf8.begin(), utf8.end()))
    return Fail(std::string("cannot read UTF-8 text from ") + argv[4]);
  const std::u16string text = utf8::utf8to16(utf8);

  std::shared_ptr<std::FILE> output(std::fopen(argv[1], "wb"), std::fclose);
  if (!output) return Fail(std::string("cannot write ") + argv[1]);

  std::mutex mutex;
  std::string outputError;
  JapaneseEngineOptions options;
  options.preferredVoice = argv[2];
  options.platform.makePlayer = [output](PlaybackSource& source,
                                         std::uint64_t id, int,
                                         bool startPaused) {
    return std::make_unique<RawFilePlayer>(source, id, output, startPaused);
  };
  options.onOutputError = [&](const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex);
    outputError = message;
  };
  std::string error;
  std::unique_ptr<SpeechEngine> engine =
      CreateJapaneseSpeechEngine(options, error);
  if (!engine || !SetUpJapaneseSpeechEngine(*engine, error)) return Fail(error);
  std::unique_ptr<EngineVoice> voice;
  if (engine->CreateVoice(voice) < 0) return Fail("no voice");
  voice->SetRate(std::atoi(argv[3]));
  if (voice->Speak(text.c_str()) < 0) return Fail("the text was refused");

  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  VoiceStatus status;
  while (voice->GetStatus(status) && status.runningState != SPRS_DONE) {
    if (std::chrono::steady_clock::now() > limit) return Fail("not done");
    voice->WaitForChange(std::chrono::milliseconds(100));
  }
  voice.reset();  // its player has written everything
  std::lock_guard<std::mutex> lock(mutex);
  if (!outputError.empty()) return Fail(outputError);
  return 0;
}
