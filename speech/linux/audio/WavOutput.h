// Speech written to a WAV file instead of the audio server: one file per
// engine, to which every voice of that engine appends in turn (through a
// FilePlayer, speech/japanese/audio/FilePlayer.h).
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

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
