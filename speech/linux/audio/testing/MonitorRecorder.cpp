/*
 * Records a monitor source on a thread of its own and reduces each block to its arrival time and
 * peak. Start opens the connection and the constructor launches Run, which appends to blocks_
 * under the mutex until the destructor stops it. The queries work on a copy from Blocks, so they
 * can be asked while recording goes on.
 */
#include "speech/linux/audio/testing/MonitorRecorder.h"

#include <pulse/error.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr std::uint32_t kRate = 48000;  // the null sink's own rate
constexpr std::uint8_t kChannels = 2;   // stereo: no downmix in between
}  // namespace

std::unique_ptr<MonitorRecorder> MonitorRecorder::Start(
    const std::string& server, const std::string& source, std::string& error) {
  const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, kChannels};
  pa_buffer_attr attributes;
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  // Asks for fragments of one block: 5 ms is 240 frames of 4 bytes, 960 bytes. A larger fragment
  // would deliver several blocks at once and blur their arrival times.
  attributes.fragsize = static_cast<std::uint32_t>(
      pa_usec_to_bytes(kBlock.count() * 1000, &format));
  attributes.tlength = attributes.prebuf = attributes.minreq =
      static_cast<std::uint32_t>(-1);
  int code = 0;
  pa_simple* stream =
      pa_simple_new(server.empty() ? nullptr : server.c_str(),
                    "Talvoro test recorder", PA_STREAM_RECORD, source.c_str(),
                    "monitor", &format, nullptr, &attributes, &code);
  if (stream == nullptr) {
    error = std::string("cannot record ") + source + ": " + pa_strerror(code);
    return nullptr;
  }
  return std::unique_ptr<MonitorRecorder>(new MonitorRecorder(stream));
}

MonitorRecorder::MonitorRecorder(pa_simple* stream) : stream_(stream) {
  thread_ = std::thread(&MonitorRecorder::Run, this);
}

MonitorRecorder::~MonitorRecorder() {
  // Run sees the flag only after its current read returns, and the stream may be freed only once
  // the thread has ended.
  stopping_ = true;
  thread_.join();
  pa_simple_free(stream_);
}

void MonitorRecorder::Run() {
  // 48,000 * 2 * 5 / 1000 = 480 samples over both channels, the same 960 bytes as the fragment.
  const std::size_t samples = kRate * kChannels * kBlock.count() / 1000;
  std::vector<std::int16_t> buffer(samples);
  while (!stopping_) {
    int code = 0;
    // A failed read ends the recording quietly; the blocks gathered so far can still be queried.
    if (pa_simple_read(stream_, buffer.data(), buffer.size() * 2, &code) < 0)
      return;
    int peak = 0;
    // Taken as int because the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : buffer) peak = std::max(peak, std::abs(int{s}));
    // Locked only now, so that queries do not wait for a blocking read.
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_.push_back({Clock::now(), peak});
  }
}

std::vector<MonitorRecorder::Block> MonitorRecorder::Blocks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_;
}

std::optional<MonitorRecorder::Clock::time_point> MonitorRecorder::FirstSound(
    Clock::time_point from) const {
  for (const Block& block : Blocks()) {
    if (block.arrived >= from && block.peak > kSoundPeak) return block.arrived;
  }
  return std::nullopt;
}

// Any block with sound starts the search over. Length is measured between arrivals: for 20 ms of
// quiet, silent blocks at 0, 5, 10, 15 and 20 ms are needed, and the time of the first is
// returned.
std::optional<MonitorRecorder::Clock::time_point> MonitorRecorder::SilenceFrom(
    Clock::time_point from, std::chrono::milliseconds quiet) const {
  std::optional<Clock::time_point> runStart;
  Clock::time_point last = from;
  for (const Block& block : Blocks()) {
    if (block.arrived < from) continue;
    last = block.arrived;
    if (block.peak > kSoundPeak) {
      runStart.reset();
      continue;
    }
    if (!runStart) runStart = block.arrived;
    if (block.arrived - *runStart >= quiet) return runStart;
  }
  if (runStart && last - *runStart >= quiet) return runStart;
  return std::nullopt;
}

// Measured between arrivals, so a single block with sound gives 0, just as none does.
std::chrono::milliseconds MonitorRecorder::SoundSpan(
    Clock::time_point from, Clock::time_point to) const {
  std::optional<Clock::time_point> first;
  Clock::time_point last{};
  for (const Block& block : Blocks()) {
    if (block.arrived < from || block.arrived >= to || block.peak <= kSoundPeak)
      continue;
    if (!first) first = block.arrived;
    last = block.arrived;
  }
  if (!first) return std::chrono::milliseconds(0);
  return std::chrono::duration_cast<std::chrono::milliseconds>(last - *first);
}

bool MonitorRecorder::HasSound(Clock::time_point from,
                               Clock::time_point to) const {
  const auto blocks = Blocks();
  return std::any_of(blocks.begin(), blocks.end(), [&](const Block& block) {
    return block.arrived >= from && block.arrived < to &&
           block.peak > kSoundPeak;
  });
}
