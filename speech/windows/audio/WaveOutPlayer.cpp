#include "speech/windows/audio/WaveOutPlayer.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Audio handed to the device ahead of the speaker: a few buffers of 20 ms,
// enough to ride out scheduling delays; pause and flush act on the device
// and do not wait for them.
constexpr std::size_t kBufferCount = 4;
constexpr int kBufferMilliseconds = 20;
// The first open in a process takes up to ~100 ms under Wine; a missing
// audio server is refused within ~60 ms. An open that takes this long has
// hung.
constexpr auto kOpenTimeout = 2000ms;
// Buffers given to a playing device that none of them comes back for this
// long: the device (or the audio server behind it) has stopped.
constexpr auto kStallTimeout = 3000ms;
constexpr DWORD kCheckIntervalMs = 200;
// How long a destroyed player waits for its thread to close the device.
constexpr auto kCloseWait = 500ms;

std::string DeviceError(MMRESULT code) {
  char text[MAXERRORLENGTH] = {};
  if (waveOutGetErrorTextA(code, text, MAXERRORLENGTH) == MMSYSERR_NOERROR &&
      text[0] != '\0')
    return text;
  return "error " + std::to_string(code);
}

}  // namespace

struct WaveOutPlayer::Shared {
  Shared(PlaybackSource& playbackSource, std::uint64_t playerId, int rate,
         bool startPaused)
      : source(&playbackSource),
        id(playerId),
        sampleRate(rate),
        wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        paused(startPaused) {}
  ~Shared() {
    if (wake != nullptr) CloseHandle(wake);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  // Under `mutex`, so that the source is never called once the player is
  // gone: reports the failure once.
  void FailLocked(const std::string& reason) {
    if (failed.exchange(true)) return;
    if (source != nullptr) source->PlaybackFailed(id, reason);
  }

  std::mutex mutex;        // guards everything below but `failed`
  PlaybackSource* source;  // null once the player is destroyed
  const std::uint64_t id;
  const int sampleRate;
  // Auto-reset: set by the player's calls and by the device (CALLBACK_EVENT:
  // opened, a buffer done, closed).
  const HANDLE wake;
  std::atomic<bool> failed{false};

  // Requests of the player's calls.
  bool kicked = true;
  bool paused;
  bool flushWanted = false;
  bool closing = false;

  // The open, on a thread of its own.
  bool openReturned = false;
  bool openAbandoned = false;  // the player thread stopped waiting for it
  MMRESULT openResult = MMSYSERR_NOERROR;
  HWAVEOUT device = nullptr;

  bool finished = false;  // the player thread has let the device go
  std::condition_variable finishedChanged;
};

namespace {

using Shared = WaveOutPlayer::Shared;

// waveOutOpen may hang (under Wine, while the audio server is stopped): it
// runs on a thread that nobody waits for. A device opened after the player
// stopped waiting is closed again here.
void OpenDevice(const std::shared_ptr<Shared>& shared) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(shared->sampleRate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  HWAVEOUT device = nullptr;
  const MMRESULT result =
      waveOutOpen(&device, WAVE_MAPPER, &format,
                  reinterpret_cast<DWORD_PTR>(shared->wake), 0, CALLBACK_EVENT);
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (shared->openAbandoned) {
    lock.unlock();
    if (result == MMSYSERR_NOERROR) waveOutClose(device);
    return;
  }
  shared->openReturned = true;
  shared->openResult = result;
  shared->device = result == MMSYSERR_NOERROR ? device : nullptr;
  SetEvent(shared->wake);
}

// The player's thread: opens the device, then hands it the source's audio
// and carries out the player's requests, until the player is destroyed or
// the device fails.
class Playback {
 public:
  explicit Playback(std::shared_ptr<Shared> shared)
      : shared_(std::move(shared)) {
    const std::size_t samples = static_cast<std::size_t>(
        shared_->sampleRate * kBufferMilliseconds / 1000);
    for (Buffer& buffer : buffers_) buffer.samples.resize(samples);
  }

  // False when the device hung: it is left open, and this object (whose
  // buffers it may still hold) must be left alive with it.
  bool Run() {
    bool released = true;
    if (Open()) {
      released = Play();
      if (released) Close();
    }
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->finished = true;
    shared_->finishedChanged.notify_all();
    return released;
  }

 private:
  struct Buffer {
    WAVEHDR header{};
    std::vector<std::int16_t> samples;
    bool queued = false;  // given to the device and not yet back
  };

  void Fail(const std::string& reason) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->FailLocked(reason);
  }

  bool Open() {
    std::thread(OpenDevice, shared_).detach();
    const Clock::time_point deadline = Clock::now() + kOpenTimeout;
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->openReturned) break;
        const Clock::time_point now = Clock::now();
        if (shared_->closing || now >= deadline) {
          shared_->openAbandoned = true;
          if (!shared_->closing) {
            shared_->FailLocked(
                "the audio device did not open within 2 s (the audio server "
                "does not answer)");
          }
          return false;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      WaitForSingleObject(shared_->wake, static_cast<DWORD>(std::max<long long>(
                                             left.count(), 0)));
    }
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->openResult != MMSYSERR_NOERROR) {
      shared_->FailLocked("cannot open the audio device: " +
                          DeviceError(shared_->openResult));
      return false;
    }
    device_ = shared_->device;
    return true;
  }

  // False when the device stopped playing: closing it would hang too.
  bool Play() {
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
      bool flush, paused, kicked;
      {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->closing) return true;
        flush = std::exchange(shared_->flushWanted, false);
        paused = shared_->paused;
        kicked = std::exchange(shared_->kicked, false);
      }
      if (flush) {
        waveOutReset(device_);
        Reclaim();
        playedOutMark_.reset();
        hungry_ = true;
      }
      // After a reset too: whether it leaves the device paused is not
      // promised, so the wanted state is set again.
      if (paused != devicePaused_ || flush) {
        if (paused)
          waveOutPause(device_);
        else
          waveOutRestart(device_);
        devicePaused_ = paused;
        lastProgress = Clock::now();
      }
      if (Reclaim() > 0) lastProgress = Clock::now();
      if (kicked) hungry_ = true;
      if (hungry_ && !Fill()) return true;
      if (playedOutMark_ && Queued() == 0) {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->source != nullptr)
          shared_->source->PlayedOut(*playedOutMark_);
        playedOutMark_.reset();
      }
      const bool awaiting = !devicePaused_ && Queued() > 0;
      if (awaiting && Clock::now() - lastProgress > kStallTimeout) {
        Fail("the audio device stopped playing");
        return false;
      }
      WaitForSingleObject(shared_->wake,
                          awaiting ? kCheckIntervalMs : INFINITE);
    }
  }

  // Pulls the source's audio into the free buffers and queues them; false
  // when the device refused one.
  bool Fill() {
    for (Buffer& buffer : buffers_) {
      if (buffer.queued) continue;
      PlaybackSource::Pulled pulled;
      {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->source == nullptr) return true;
        pulled =
            shared_->source->Pull(buffer.samples.data(), buffer.samples.size());
      }
      if (pulled.allPulled)
        playedOutMark_ = pulled.mark;
      else
        playedOutMark_.reset();
      if (pulled.count > 0 && !Queue(buffer, pulled.count)) return false;
      if (pulled.count < buffer.samples.size()) {
        hungry_ = false;  // the source kicks when it has more
        return true;
      }
    }
    return true;  // every buffer is queued; one coming back wakes the thread
  }

  bool Queue(Buffer& buffer, std::size_t count) {
    buffer.header = WAVEHDR{};
    buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
    buffer.header.dwBufferLength = static_cast<DWORD>(count * 2);
    MMRESULT result =
        waveOutPrepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
    if (result == MMSYSERR_NOERROR)
      result = waveOutWrite(device_, &buffer.header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
      Fail("cannot send audio to the device: " + DeviceError(result));
      return false;
    }
    buffer.queued = true;
    return true;
  }

  // Takes back the buffers the device is done with; how many.
  int Reclaim() {
    int reclaimed = 0;
    for (Buffer& buffer : buffers_) {
      if (!buffer.queued || (buffer.header.dwFlags & WHDR_DONE) == 0) continue;
      waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
      buffer.queued = false;
      ++reclaimed;
    }
    return reclaimed;
  }

  std::size_t Queued() const {
    return static_cast<std::size_t>(
        std::count_if(buffers_.begin(), buffers_.end(),
                      [](const Buffer& buffer) { return buffer.queued; }));
  }

  // After a refused buffer too: the buffers stay alive until the device has
  // given them back.
  void Close() {
    waveOutReset(device_);
    Reclaim();
    waveOutClose(device_);
  }

  const std::shared_ptr<Shared> shared_;
  HWAVEOUT device_ = nullptr;
  std::array<Buffer, kBufferCount> buffers_;
  bool devicePaused_ = false;
  bool hungry_ = true;
  std::optional<std::uint64_t> playedOutMark_;
};

}  // namespace

WaveOutPlayer::WaveOutPlayer(PlaybackSource& source, std::uint64_t id,
                             int sampleRate, bool startPaused)
    : shared_(std::make_shared<Shared>(source, id, sampleRate, startPaused)) {
  if (shared_->wake == nullptr) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->finished = true;
    shared_->FailLocked("cannot make an event for the audio device");
    return;
  }
  std::thread([shared = shared_] {
    auto playback = std::make_unique<Playback>(shared);
    if (!playback->Run()) static_cast<void>(playback.release());
  }).detach();
}

WaveOutPlayer::~WaveOutPlayer() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->source = nullptr;
  shared_->closing = true;
  if (shared_->wake != nullptr) SetEvent(shared_->wake);
  shared_->finishedChanged.wait_for(lock, kCloseWait,
                                    [&] { return shared_->finished; });
}

void WaveOutPlayer::Kick() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->kicked = true;
  SetEvent(shared_->wake);
}

void WaveOutPlayer::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->paused = paused;
  SetEvent(shared_->wake);
}

void WaveOutPlayer::Flush() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->flushWanted = true;
  SetEvent(shared_->wake);
}

bool WaveOutPlayer::Failed() const { return shared_->failed; }
