#include "speech/linux/audio/WavOutput.h"

#include <vector>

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

WavPlayer::WavPlayer(PlaybackSource& source, std::uint64_t id,
                     std::shared_ptr<WavFile> file, bool startPaused)
    : source_(source), id_(id), file_(std::move(file)), paused_(startPaused) {
  thread_ = std::thread(&WavPlayer::Run, this);
}

WavPlayer::~WavPlayer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WavPlayer::Kick() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    kicked_ = true;
  }
  wake_.notify_all();
}

void WavPlayer::SetPaused(bool paused) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
    kicked_ = true;
  }
  wake_.notify_all();
}

void WavPlayer::Run() {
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
      if (pulled.count > 0 && !file_->Write(buffer.data(), pulled.count)) {
        failed_ = true;
        source_.PlaybackFailed(id_, "cannot write the WAV file");
      }
      if (pulled.allPulled) source_.PlayedOut(pulled.mark);
      // A short pull means the source is empty for now and kicks again.
      more = !pulled.allPulled && pulled.count == buffer.size();
      std::lock_guard<std::mutex> check(mutex_);
      if (paused_ || stopping_) more = false;
    }
    lock.lock();
  }
}
