#include "speech/linux/audio/WavOutput.h"

std::shared_ptr<WavFile> WavFile::Create(const std::string& path,
                                         int sampleRate, std::string& error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  // A plain WAV's sizes are 32 bits and wrap past 4 GiB, some 12 hours of
  // speech at 48 kHz. RF64 has 64-bit sizes, and with the downgrade (asked
  // before any sample is written) a file that stays smaller is closed as a
  // plain WAV, which every player reads.
  info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  return std::shared_ptr<WavFile>(new WavFile(file));
}

WavFile::~WavFile() { sf_close(file_); }

bool WavFile::Write(const std::int16_t* samples, std::size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto wanted = static_cast<sf_count_t>(count);
  return sf_write_short(file_, samples, wanted) == wanted;
}
