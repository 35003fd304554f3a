/*
 * Plays 16-bit mono samples pulled from a PlaybackSource on a PulseAudio stream. The constructor
 * starts the loop's thread; a ready context leads to OpenStream, and a ready stream to the first
 * WriteWaiting. After that, Kick, resuming and the server's write requests all end in
 * WriteWaiting, and once the source has nothing left, FinishPlayback drains the stream so that
 * PlayedOut is reported when the sound has ended. The callbacks run with the main loop's lock held
 * and the public calls take it, which is what guards the shared flags. A timer watches for a
 * server that hangs, and Fail closes the player for good.
 */
#include "speech/linux/audio/PulsePlayer.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// Audio the server holds ahead of the speaker: short enough that pause and
// purge are heard at once, long enough to ride out scheduling delays.
constexpr pa_usec_t kTargetLatencyUs = 60 * 1000;
// A missing or dead server is known at once (the connection is refused or
// closed). These catch one that hangs: long enough for a server started on
// demand, or an idle null sink waking up (which takes up to ~2 s).
constexpr auto kConnectTimeout = 3000ms;
constexpr auto kStallTimeout = 3000ms;
// A hang is noticed at the first check past the timeout, so some 3.0 to 3.2 s after the last
// progress.
constexpr pa_usec_t kCheckIntervalUs = 200 * 1000;

// Dropping the reference does not cancel the operation: a drain released here still calls
// OnDrained. A request that could not be made gives null.
void Unref(pa_operation* operation) {
  if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

// A failure to start is reported from inside the constructor, on the caller's thread, and leaves
// started_ false, which turns the public calls into no-ops.
PulsePlayer::PulsePlayer(PlaybackSource& source, std::uint64_t id,
                         const PulseSettings& settings, bool startPaused)
    : source_(source),
      id_(id),
      sampleRate_(settings.sampleRate),
      paused_(startPaused),
      created_(Clock::now()),
      lastProgress_(created_),
      scratch_(4096) {
  loop_ = pa_threaded_mainloop_new();
  if (loop_ != nullptr) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    context_ = pa_context_new(api, settings.applicationName.c_str());
  }
  bool connected = false;
  if (context_ != nullptr) {
    pa_context_set_state_callback(context_, OnContextState, this);
    // No autospawn: a missing server must fail fast, not start a daemon.
    connected = pa_context_connect(
                    context_,
                    settings.server.empty() ? nullptr : settings.server.c_str(),
                    PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
  }
  if (connected) {
    // Made before the loop's thread starts, so no lock is needed, and armed from the beginning so
    // that connecting is timed too.
    timer_ = pa_context_rttime_new(
        context_, pa_rtclock_now() + kCheckIntervalUs, OnTimer, this);
    timerArmed_ = timer_ != nullptr;
    started_ = pa_threaded_mainloop_start(loop_) >= 0;
  }
  if (!started_) {
    failed_ = true;
    source_.PlaybackFailed(
        id_, "cannot connect to the audio server: " + ContextError());
  }
}

// The loop must be stopped without its lock held, since stopping waits for the thread. Then the
// objects go in reverse order of dependence: timer, stream, context, loop.
PulsePlayer::~PulsePlayer() {
  if (loop_ == nullptr) return;
  if (started_) pa_threaded_mainloop_stop(loop_);
  // The loop's thread has ended: nothing else touches the objects now.
  if (timer_ != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(timer_);
  if (stream_ != nullptr) {
    // Callbacks are cleared before disconnecting: the change to TERMINATED would otherwise reach
    // Fail and report an ordinary shutdown to the source as a failure.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_ != nullptr) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_free(loop_);
}

// Pull, PlayedOut and PlaybackFailed can run inside this call, on the caller's thread and under
// the loop's lock. Before the stream is ready nothing is pulled; OnStreamState does it then.
void PulsePlayer::Kick() {
  if (!started_) return;
  pa_threaded_mainloop_lock(loop_);
  WriteWaiting();
  pa_threaded_mainloop_unlock(loop_);
}

// Before the stream exists only the flag changes, and OpenStream turns it into a corked start.
void PulsePlayer::SetPaused(bool paused) {
  if (!started_) return;
  pa_threaded_mainloop_lock(loop_);
  if (paused_ != paused) {
    paused_ = paused;
    if (ready_)
      Unref(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
    if (!paused) {
      // Time spent paused must not count as a stall. WatchProgress alone would not see to that, as
      // it leaves lastProgress_ untouched while the timer is still armed.
      lastProgress_ = Clock::now();
      WriteWaiting();
      WatchProgress();
    }
  }
  pa_threaded_mainloop_unlock(loop_);
}

void PulsePlayer::Flush() {
  if (!started_) return;
  pa_threaded_mainloop_lock(loop_);
  if (ready_) Unref(pa_stream_flush(stream_, nullptr, nullptr));
  // With the written audio dropped there is nothing left to drain. pendingDrains_ stays, because
  // OnDrained counts down the drains already requested.
  wroteSinceDrain_ = false;
  backlogged_ = false;
  pa_threaded_mainloop_unlock(loop_);
}

void PulsePlayer::OnContextState(pa_context* context, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      // Stays set, so that a later failure is worded as a lost server and not as a failed
      // connection.
      player->connected_ = true;
      player->OpenStream();
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      player->Fail((player->connected_
                        ? "the audio server went away: "
                        : "cannot connect to the audio server: ") +
                   player->ContextError());
      break;
    default:
      break;
  }
}

void PulsePlayer::OpenStream() {
  const pa_sample_spec format{PA_SAMPLE_S16LE,
                              static_cast<std::uint32_t>(sampleRate_), 1};
  stream_ = pa_stream_new(context_, "Speech", &format, nullptr);
  if (stream_ == nullptr)
    return Fail("cannot make a stream: " + ContextError());
  pa_stream_set_state_callback(stream_, OnStreamState, this);
  pa_stream_set_write_callback(stream_, OnWriteRequest, this);
  pa_buffer_attr attributes;
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  // At 22,050 Hz, 60 ms is 1323 samples or 2646 bytes. The fields set to -1 leave the choice to
  // the server.
  attributes.tlength =
      static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &format));
  attributes.prebuf = static_cast<std::uint32_t>(-1);
  attributes.minreq = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  // With ADJUST_LATENCY the target covers the sink's own buffer as well, not just the stream's.
  const auto flags = static_cast<pa_stream_flags_t>(
      PA_STREAM_ADJUST_LATENCY | (paused_ ? PA_STREAM_START_CORKED : 0));
  // A null device: the default sink (PULSE_SINK is honoured).
  if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr,
                                 nullptr) < 0)
    Fail("cannot play on the audio server: " + ContextError());
}

void PulsePlayer::OnStreamState(pa_stream* stream, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      player->ready_ = true;
      // From here on stalls are measured from lastProgress_ instead of created_.
      player->lastProgress_ = Clock::now();
      player->WriteWaiting();
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      player->Fail("the audio server ended the stream: " +
                   player->ContextError());
      break;
    default:
      break;
  }
}

// A request for more shows that the server is consuming audio, so it counts as progress.
void PulsePlayer::OnWriteRequest(pa_stream*, std::size_t, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  player->lastProgress_ = Clock::now();
  player->WriteWaiting();
}

// Moves samples until the source or the server's buffer runs out. `writable` is in bytes and
// `room` in samples: 10,000 writable bytes give a first round of 4096 samples (the scratch size),
// then 1808 bytes are left for a round of 904, then the room is 0.
void PulsePlayer::WriteWaiting() {
  if (!ready_ || failed_) return;
  std::size_t writable = pa_stream_writable_size(stream_);
  if (writable == static_cast<std::size_t>(-1))
    return Fail("the audio server stream broke: " + ContextError());
  backlogged_ = false;
  for (;;) {
    const std::size_t room = std::min(writable / 2, scratch_.size());
    const PlaybackSource::Pulled pulled = source_.Pull(scratch_.data(), room);
    if (pulled.count > 0) {
      // Without a free callback the library copies the data, so scratch_ can be filled again at
      // once.
      if (pa_stream_write(stream_, scratch_.data(), pulled.count * 2, nullptr,
                          0, PA_SEEK_RELATIVE) < 0)
        return Fail("cannot send audio to the server: " + ContextError());
      writable -= pulled.count * 2;
      wroteSinceDrain_ = true;
    }
    // Tested after the write, since the last pull may bring samples as well as the end, and before
    // the room, so that a full buffer does not hide the end.
    if (pulled.allPulled) return FinishPlayback(pulled.mark);
    if (room == 0) {
      backlogged_ = true;  // the server's buffer is full; it asks again
      WatchProgress();
      return;
    }
    if (pulled.count < room) return;  // the source kicks when it has more
  }
}

// Reports `mark` only when everything written before it has been heard. New audio gets a drain of
// its own; with none, the mark joins a drain under way or is reported at once.
void PulsePlayer::FinishPlayback(std::uint64_t mark) {
  if (wroteSinceDrain_) {
    // Audio shorter than the prebuffer would never start without trigger.
    Unref(pa_stream_trigger(stream_, nullptr, nullptr));
    Unref(pa_stream_drain(stream_, OnDrained, this));
    ++pendingDrains_;
    // Further calls without new audio then only replace the mark and do not request another drain.
    wroteSinceDrain_ = false;
    drainMark_ = mark;
    WatchProgress();
  } else if (pendingDrains_ > 0) {
    drainMark_ = mark;  // reported when the drain under way completes
  } else {
    source_.PlayedOut(mark);
  }
}

void PulsePlayer::OnDrained(pa_stream*, int, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  player->lastProgress_ = Clock::now();
  // The count drops whatever the other conditions say. With two drains pending the first
  // completion reports nothing and the second reports the latest mark; audio written since then
  // waits for its own drain.
  if (--player->pendingDrains_ == 0 && !player->wroteSinceDrain_ &&
      !player->failed_)
    player->source_.PlayedOut(player->drainMark_);
}

void PulsePlayer::OnTimer(pa_mainloop_api*, pa_time_event*,
                          const struct timeval*, void* self) {
  auto* player = static_cast<PulsePlayer*>(self);
  player->timerArmed_ = false;  // a time event fires once
  player->CheckProgress();
  if (player->WaitingOnServer()) player->ArmTimer();
}

// Connecting counts even while paused. Once ready, a paused stream is not expected to take audio,
// so its silence is no stall.
bool PulsePlayer::WaitingOnServer() const {
  return !ready_ || (!paused_ && (backlogged_ || pendingDrains_ > 0));
}

// The timer runs only while something is awaited from the server, so that
// a paused or idle player does not wake.
void PulsePlayer::WatchProgress() {
  // An armed timer means the wait is already being timed; restarting the clock on each call would
  // keep pushing the timeout away.
  if (timerArmed_ || !WaitingOnServer()) return;
  // Nothing was awaited until now: the wait starts here.
  if (ready_) lastProgress_ = Clock::now();
  ArmTimer();
}

void PulsePlayer::ArmTimer() {
  // Fail clears ready_, which makes WaitingOnServer true, so this test is what ends the timer
  // after a failure.
  if (failed_ || timer_ == nullptr) return;
  timerArmed_ = true;
  pa_context_rttime_restart(context_, timer_,
                            pa_rtclock_now() + kCheckIntervalUs);
}

void PulsePlayer::CheckProgress() {
  const Clock::time_point now = Clock::now();
  if (!ready_) {
    if (now - created_ > kConnectTimeout)
      Fail("the audio server did not answer");
    return;
  }
  if (WaitingOnServer() && now - lastProgress_ > kStallTimeout)
    Fail("the audio server stopped taking audio");
}

// The first reason wins. Clearing ready_ keeps the other methods off the stream. The source must
// not destroy the player from this call on the loop's thread, as the destructor waits for that
// thread.
void PulsePlayer::Fail(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  ready_ = false;
  source_.PlaybackFailed(id_, reason);
}

std::string PulsePlayer::ContextError() const {
  return context_ ? pa_strerror(pa_context_errno(context_))
                  : "no PulseAudio client";
}
