/*
 * Runs a thread that sleeps until kicked, then pulls speech in buffers of up to 4096 samples and
 * writes each out at once, until the source runs dry, a write fails, or a pause or the destructor
 * stops it. The other methods only set flags under the mutex and wake it. The mutex is free during
 * Pull and the write, so the source may call Kick from there.
 */
#include "speech/japanese/audio/FilePlayer.h"

#include <utility>
#include <vector>

FilePlayer::FilePlayer(PlaybackSource& source, std::uint64_t id, Writer write,
                       std::string writeFailure, bool startPaused)
    : source_(source),
      id_(id),
      write_(std::move(write)),
      writeFailure_(std::move(writeFailure)),
      paused_(startPaused) {
  thread_ = std::thread(&FilePlayer::Run, this);
}

FilePlayer::~FilePlayer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void FilePlayer::Kick() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    kicked_ = true;
  }
  wake_.notify_all();
}

void FilePlayer::SetPaused(bool paused) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
    // A pause can cut the pull loop short after its kick was used up, so resuming must kick again.
    kicked_ = true;
  }
  wake_.notify_all();
}

void FilePlayer::Run() {
  std::vector<std::int16_t> buffer(4096);
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || (kicked_ && !paused_); });
    if (stopping_) return;
    // Cleared before pulling, so that a kick arriving during the loop starts another round.
    kicked_ = false;
    lock.unlock();
    for (bool more = true; more && !failed_;) {
      const PlaybackSource::Pulled pulled =
          source_.Pull(buffer.data(), buffer.size());
      if (pulled.count > 0 && !write_(buffer.data(), pulled.count)) {
        failed_ = true;
        source_.PlaybackFailed(id_, writeFailure_);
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
