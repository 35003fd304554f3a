// Small helpers shared by the engine's tests.
#pragma once

#include <sndfile.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "speech/SpeechEngine.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"

// Options for an engine on the Linux platform with `output` (by default
// the audio server).
inline JapaneseEngineOptions LinuxOptions(const LinuxOutput& output = {}) {
  JapaneseEngineOptions options;
  options.platform = LinuxEnginePlatform(output);
  return options;
}

// Options for an engine that speaks into the WAV file `path`.
inline JapaneseEngineOptions WavOptions(const std::filesystem::path& path,
                                        int threads = 0) {
  LinuxOutput output;
  output.wavPath = path.string();
  output.wavThreads = threads;
  return LinuxOptions(output);
}

// Options for an engine that plays through the audio server `server`.
inline JapaneseEngineOptions ServerOptions(const std::string& server) {
  LinuxOutput output;
  output.audioServer = server;
  return LinuxOptions(output);
}

inline std::unique_ptr<SpeechEngine> MakeEngineWith(
    const JapaneseEngineOptions& options) {
  std::string error;
  auto engine = CreateJapaneseSpeechEngine(options, error);
  EXPECT_TRUE(engine) << error;
  return engine;
}

inline std::unique_ptr<EngineVoice> MakeVoice(SpeechEngine& engine) {
  std::unique_ptr<EngineVoice> voice;
  EXPECT_GE(engine.CreateVoice(voice), 0);
  return voice;
}

inline std::uint32_t RunningState(EngineVoice& voice) {
  VoiceStatus status;
  voice.GetStatus(status);
  return status.runningState;
}

// Waits, as voice control does, until the voice reports `state`; false when
// `limit` passes first.
inline bool WaitForState(EngineVoice& voice, std::uint32_t state,
                         std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (RunningState(voice) != state) {
    if (std::chrono::steady_clock::now() > end) return false;
    voice.WaitForChange(std::chrono::milliseconds(100));
  }
  return true;
}

struct WavContents {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;

  double Seconds() const {
    return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0;
  }
  // The longest stretch of samples no louder than `quiet`, in seconds.
  double LongestSilence(int quiet = 100) const {
    std::size_t longest = 0, run = 0;
    for (std::int16_t s : samples) {
      run = std::abs(int{s}) <= quiet ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return sampleRate ? static_cast<double>(longest) / sampleRate : 0;
  }
  int Peak() const {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    return peak;
  }
};

inline WavContents ReadWav(const std::filesystem::path& path) {
  WavContents contents;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return contents;
  contents.sampleRate = info.samplerate;
  contents.samples.resize(
      static_cast<std::size_t>(info.frames * info.channels));
  sf_read_short(file, contents.samples.data(),
                static_cast<sf_count_t>(contents.samples.size()));
  sf_close(file);
  return contents;
}

// A fresh directory for one test's files, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "talvoro-engine-XXXXXX")
            .string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
