// Speech written to a WAV file instead of the audio server: one file per
// engine, to which every voice of that engine appends in turn, and a player
// that writes a voice's speech to it as fast as it is synthesised.
#pragma once

#include <sndfile.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "speech/japanese/audio/AudioPlayer.h"

class WavFile {
 public:
  // Null, with `error` saying why, when the file cannot be created.
  static std::shared_ptr<WavFile> Create(const std::string& path,
                                         int sampleRate, std::string& error);
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  bool Write(const std::int16_t* samples, std::size_t count);

 private:
  explicit WavFile(SNDFILE* file) : file_(file) {}
  std::mutex mutex_;
  SNDFILE* file_;
};

class WavPlayer final : public AudioPlayer {
 public:
  WavPlayer(PlaybackSource& source, std::uint64_t id,
            std::shared_ptr<WavFile> file, bool startPaused);
  ~WavPlayer() override;
  WavPlayer(const WavPlayer&) = delete;
  WavPlayer& operator=(const WavPlayer&) = delete;

  void Kick() override;
  void SetPaused(bool paused) override;
  void Flush() override {}  // nothing is held: samples go straight out
  bool Failed() const override { return failed_; }

 private:
  void Run();

  PlaybackSource& source_;
  const std::uint64_t id_;
  std::shared_ptr<WavFile> file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool kicked_ = true;
  bool paused_;
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};
