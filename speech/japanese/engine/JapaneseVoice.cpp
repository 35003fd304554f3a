#include "speech/japanese/engine/JapaneseVoice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "common/WideText.h"
#include "speech/japanese/engine/ClausePool.h"
#include "speech/japanese/engine/EngineBackend.h"
#include "speech/japanese/engine/JapaneseVoiceToken.h"
#include "speech/japanese/reading/ReadingClauses.h"

namespace {

// A first clause longer than this is cut at a phrase boundary, so that its
// sound starts before the whole sentence is read and its durations and
// pitch are worked out (some 0.6 ms a character with Mei).
constexpr std::size_t kQuickStartUnits = 40;
// Synthesised audio kept ahead of the player.
constexpr int kRingSeconds = 3;
// The synthesiser waits for this much room before it goes on, so that it
// wakes a few times a second rather than for every piece the player takes.
constexpr std::size_t kRefillDivisor = 8;

// The silence added after a clause, at the normal rate, to the pause that
// closes it in the voice (0.36-0.42 s with Mei): a comma inside a clause
// pauses some 0.55 s, and a sentence end should pause no less, the end of
// a paragraph clearly more.
double PauseAfter(ClauseEnd end) {
  switch (end) {
    case ClauseEnd::kClauseMark:
      return 0.15;
    case ClauseEnd::kSentence:
      return 0.25;
    case ClauseEnd::kParagraph:
      return 0.6;
    case ClauseEnd::kNothing:
      break;
  }
  return 0.0;
}

// `seconds` of silence at `sampleRate` when speaking at `rate`, which
// shortens and lengthens pauses as it does speech (+10 three times as fast).
std::size_t SilenceSamples(double seconds, std::int32_t rate, int sampleRate) {
  return static_cast<std::size_t>(
      std::lround(seconds * sampleRate / std::pow(3.0, rate / 10.0)));
}

std::atomic<std::uint64_t> g_nextVoiceSerial{1};
std::atomic<std::uint64_t> g_nextPlayerId{1};

// The status that the calling thread last read, so that WaitForChange
// returns at once when the voice has changed since.
struct SeenStatus {
  std::uint64_t voiceSerial = 0;
  std::uint64_t version = 0;
};
thread_local SeenStatus t_seenStatus;

}  // namespace

JapaneseVoice::JapaneseVoice(std::shared_ptr<EngineBackend> backend)
    : backend_(std::move(backend)),
      serial_(g_nextVoiceSerial++),
      fileThreads_(
          backend_->filePlayers
              ? ClausePoolThreads(backend_->options.platform.fileThreads)
              : 1),
      ring_(0),
      voice_(backend_->defaultVoice) {
  SetOutputRateLocked(backend_->filePlayers ? backend_->fileSampleRate
                                            : voice_->SampleRate());
  EnsurePlayer();  // connecting now keeps it off the first text's latency
  synthesizer_ = std::thread(&JapaneseVoice::SynthesizerThread, this);
}

JapaneseVoice::~JapaneseVoice() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    ++generation_;
  }
  work_.notify_all();
  space_.notify_all();
  changed_.notify_all();
  synthesizer_.join();
  std::lock_guard<std::mutex> lock(playerMutex_);
  player_.reset();
}

void JapaneseVoice::SetVolume(std::uint16_t volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = std::min<std::uint16_t>(volume, 100);
}

void JapaneseVoice::SetRate(std::int32_t rate) {
  std::lock_guard<std::mutex> lock(mutex_);
  rate_ = std::clamp(rate, -10, 10);
}

void JapaneseVoice::SetPitch(double halfTones) {
  std::lock_guard<std::mutex> lock(mutex_);
  halfTones_ = halfTones;
}

void JapaneseVoice::SetVoice(EngineToken& token) {
  // A token of another engine names nothing here.
  const auto* ours = dynamic_cast<const JapaneseVoiceToken*>(&token);
  if (ours == nullptr) return;
  // Loaded now if it is its first use; one that cannot be loaded gives way
  // to the next voice.
  std::shared_ptr<VoiceSynthesizer> chosen =
      backend_->voices->Load(ours->Voice().id);
  if (!chosen) return;
  {
    std::lock_guard<std::mutex> playerLock(playerMutex_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      voice_ = std::move(chosen);
      const int rate = voice_->SampleRate();
      const bool idle =
          texts_.empty() && ring_.Empty() && runningState_ == SPRS_DONE;
      if (backend_->filePlayers || rate == outputRate_ || !idle) return;
      SetOutputRateLocked(rate);
    }
    player_.reset();
  }
  // A stream at the new rate, connected now as the first one was.
  EnsurePlayer();
}

void JapaneseVoice::SetOutputRateLocked(int rate) {
  outputRate_ = rate;
  ring_ = SampleRing(static_cast<std::size_t>(rate) * kRingSeconds);
}

EngineResult JapaneseVoice::Speak(const char16_t* text) {
  if (text == nullptr) return ENGINE_E_FAIL;
  std::u16string copy(text, BoundedLength(text));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back({++lastQueued_, std::move(copy)});
    if (runningState_ == SPRS_DONE) runningState_ = 0;
    ChangedLocked();
  }
  work_.notify_one();
  // After the text is queued, so that a player failing at once drops it
  // and the status reports done.
  EnsurePlayer();
  return ENGINE_OK;
}

bool JapaneseVoice::GetStatus(VoiceStatus& status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status.runningState = runningState_;
  status.lastStreamQueued = lastQueued_;
  t_seenStatus = {serial_, version_};
  return true;
}

void JapaneseVoice::Pause() {
  std::lock_guard<std::mutex> playerLock(playerMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++pauseCount_ != 1) return;
  }
  if (player_) player_->SetPaused(true);
}

void JapaneseVoice::Resume() {
  std::lock_guard<std::mutex> playerLock(playerMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pauseCount_ == 0 || --pauseCount_ != 0) return;
  }
  if (player_) player_->SetPaused(false);
}

void JapaneseVoice::Purge() {
  std::lock_guard<std::mutex> playerLock(playerMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    DropSpeechLocked();
  }
  if (player_) player_->Flush();
}

void JapaneseVoice::WaitForChange(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::uint64_t seen =
      t_seenStatus.voiceSerial == serial_ ? t_seenStatus.version : version_;
  changed_.wait_for(lock, timeout,
                    [&] { return version_ != seen || closing_; });
}

void JapaneseVoice::ChangedLocked() {
  ++version_;
  changed_.notify_all();
}

void JapaneseVoice::DropSpeechLocked() {
  texts_.clear();
  pulledTotal_ += ring_.Size();  // dropped samples count as gone past
  ring_.Clear();
  streamEnds_.clear();
  lastPulled_ = lastQueued_;
  ++generation_;
  ++pullMark_;
  playerHungry_ = true;
  if (runningState_ != SPRS_DONE) {
    runningState_ = SPRS_DONE;
    ChangedLocked();
  }
  space_.notify_all();
}

void JapaneseVoice::EnsurePlayer() {
  std::lock_guard<std::mutex> playerLock(playerMutex_);
  if (player_ && !player_->Failed()) return;
  player_.reset();
  std::uint64_t id;
  bool paused;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = playerId_ = g_nextPlayerId++;
    paused = pauseCount_ > 0;
    playerHungry_ = true;
  }
  int rate;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rate = outputRate_;
  }
  const PlayerMaker& make = backend_->filePlayers
                                ? backend_->filePlayers
                                : backend_->options.platform.makePlayer;
  player_ = make(*this, id, rate, paused);
  // No player at all is an output that broke down at once.
  if (!player_) PlaybackFailed(id, "no audio output");
}

void JapaneseVoice::ReportUnconvertedRate(int voiceRate, int outputRate) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rateReported_) return;
    rateReported_ = true;
  }
  if (backend_->options.onOutputError) {
    backend_->options.onOutputError("a voice at " + std::to_string(voiceRate) +
                                    " Hz cannot speak into the output at " +
                                    std::to_string(outputRate) +
                                    " Hz: its clauses are left out");
  }
}

void JapaneseVoice::KickPlayer() {
  std::lock_guard<std::mutex> playerLock(playerMutex_);
  if (player_) player_->Kick();
}

// --- The player's side -----------------------------------------------------

PlaybackSource::Pulled JapaneseVoice::Pull(std::int16_t* out, std::size_t max) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::uint32_t playedBefore = lastPulled_;
  const std::size_t count = ring_.Read(out, max);
  pulledTotal_ += count;
  bool moved = count > 0;
  while (!streamEnds_.empty() && streamEnds_.front().first <= pulledTotal_) {
    lastPulled_ = streamEnds_.front().second;
    streamEnds_.pop_front();
    moved = true;
  }
  if (moved) ++pullMark_;
  if (count > 0) {
    const int volume = volume_ * backend_->options.volume / 100;
    if (volume < 100) {
      for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(out[i] * volume / 100);
    }
    if (runningState_ != SPRS_IS_SPEAKING) {
      runningState_ = SPRS_IS_SPEAKING;
      ChangedLocked();
    }
    // Only once the room it waits for is there: it sleeps meanwhile.
    if (ring_.Space() >= spaceWanted_) space_.notify_one();
  }
  if (count < max) playerHungry_ = true;
  if ((count > 0 || lastPulled_ != playedBefore) &&
      backend_->options.onPlayback)
    backend_->options.onPlayback({lastPulled_, count > 0, playedBefore});
  return {count, ring_.Empty() && lastPulled_ == lastQueued_, pullMark_};
}

void JapaneseVoice::PlayedOut(std::uint64_t mark) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (mark != pullMark_ || !ring_.Empty() || lastPulled_ != lastQueued_)
    return;  // more speech has come since
  if (runningState_ != SPRS_DONE) {
    runningState_ = SPRS_DONE;
    ChangedLocked();
  }
}

void JapaneseVoice::PlaybackFailed(std::uint64_t playerId,
                                   const std::string& reason) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (playerId != playerId_) return;  // a player replaced meanwhile
    DropSpeechLocked();
  }
  if (backend_->options.onOutputError) backend_->options.onOutputError(reason);
}

// --- The synthesiser's side ------------------------------------------------

void JapaneseVoice::SynthesizerThread() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    work_.wait(lock, [&] { return closing_ || !texts_.empty(); });
    if (closing_) return;
    QueuedText next = std::move(texts_.front());
    texts_.pop_front();
    const std::uint64_t generation = generation_;
    lock.unlock();
    SynthesizeText(next.text, generation);
    // The text is no longer needed; a long one is released at once.
    next.text = std::u16string();
    EndStream(next.stream, generation);
    lock.lock();
  }
}

void JapaneseVoice::SynthesizeText(const std::u16string& text,
                                   std::uint64_t generation) {
  const ReadingCutsOf cutsOf = [this](std::u16string_view window) {
    std::lock_guard<std::mutex> lock(backend_->readerMutex);
    return backend_->reader->ReadingCuts(window);
  };
  TextRun run{generation, nullptr, text.size(), 0};
  // Each clause waits for the next to be cut, so that the last one is
  // known: its closing pause is cut short, as the first one's opening, and
  // as both where a long first sentence was cut in two.
  std::optional<std::u16string_view> waiting;
  bool opens = true, continues = false;
  const bool complete = ForEachSpokenClause(
      text, cutsOf, kQuickStartUnits,
      [&](std::u16string_view clause, bool clauseContinues) {
        bool goOn = true;
        if (waiting) {
          // The two pieces of a sentence cut for a quick start join with
          // short silences, unless the cut is at a clause mark, which
          // pauses as it would anywhere else.
          const ClauseEnd end = EndOfClause(*waiting);
          const bool joins = continues && end == ClauseEnd::kNothing;
          goOn =
              SynthesizeClause(*waiting, {opens, joins}, PauseAfter(end), run);
          run.done = static_cast<std::size_t>(clause.data() - text.data());
          if (backend_->options.onProgress)
            backend_->options.onProgress(run.done, run.size);
          opens = joins;
        }
        waiting = clause;
        continues = clauseContinues;
        return goOn;
      });
  // Nothing is added after the last clause.
  if (complete && waiting &&
      SynthesizeClause(*waiting, {opens, true}, 0.0, run))
    FinishPool(run);
}

SampleSink JapaneseVoice::Pusher(std::uint64_t generation) {
  return [this, generation](const std::int16_t* samples, std::size_t count) {
    return PushSamples(samples, count, generation);
  };
}

bool JapaneseVoice::FinishPool(TextRun& run) {
  if (!run.pool) return true;
  const bool finished = run.pool->Finish(Pusher(run.generation));
  run.pool.reset();
  return finished;
}

bool JapaneseVoice::SynthesizeClause(std::u16string_view clause, Place place,
                                     double pauseAfter, TextRun& run) {
  std::shared_ptr<VoiceSynthesizer> synthesizer;
  SynthesisSettings settings;
  int outputRate;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_ || run.generation != generation_) return false;
    synthesizer = voice_;
    settings = {rate_, halfTones_};
    outputRate = outputRate_;
  }
  std::vector<std::string> reading;
  {
    std::lock_guard<std::mutex> lock(backend_->readerMutex);
    JapaneseReader& reader = *backend_->reader;
    if (synthesizer->Takes() == VoiceSynthesizer::Reading::kKana) {
      std::string kana = reader.Read(clause);
      if (!kana.empty()) reading.push_back(std::move(kana));
    } else {
      reading = reader.FullContextLabels(clause);
    }
  }
  // A clause without sound neither pays the pause owed nor delays it; the
  // longer pause counts (a sentence, then a blank line). Nothing is owed
  // before the text's first sound.
  if (reading.empty()) {
    if (run.spoken) run.pauseOwed = std::max(run.pauseOwed, pauseAfter);
    return true;
  }
  const std::size_t silence =
      SilenceSamples(run.pauseOwed, settings.rate, outputRate);
  run.pauseOwed = pauseAfter;
  run.spoken = true;
  const SampleSink push = Pusher(run.generation);
  // Into a file, an HTS voice makes its clauses on every core.
  const bool parallel =
      backend_->filePlayers && fileThreads_ > 1 &&
      synthesizer->SampleRate() == outputRate &&
      synthesizer->Takes() == VoiceSynthesizer::Reading::kFullContextLabels;
  if (run.pool && (!parallel || run.pool->Voice() != synthesizer.get()) &&
      !FinishPool(run))
    return false;
  if (parallel) {
    if (!run.pool)
      run.pool = std::make_unique<ClausePool>(synthesizer, fileThreads_);
    if (!run.pool->Add(std::move(reading), settings, place, silence, push))
      return false;
  } else {
    if (silence > 0 &&
        !push(std::vector<std::int16_t>(silence).data(), silence))
      return false;
    if (synthesizer->SampleRate() == outputRate) {
      synthesizer->Synthesize(reading, settings, place, push);
    } else if (const auto& convert = backend_->options.platform.convertRate) {
      const std::unique_ptr<RateConverter> converter =
          convert(synthesizer->SampleRate(), outputRate, push);
      if (synthesizer->Synthesize(
              reading, settings, place,
              [&](const std::int16_t* samples, std::size_t count) {
                return converter->Write(samples, count);
              }))
        converter->Finish();
    } else {
      ReportUnconvertedRate(synthesizer->SampleRate(), outputRate);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return !closing_ && run.generation == generation_;
}

bool JapaneseVoice::PushSamples(const std::int16_t* samples, std::size_t count,
                                std::uint64_t generation) {
  while (count > 0) {
    bool kick;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const std::size_t capacity = ring_.Space() + ring_.Size();
      // A full ring is refilled in large steps, not piece by piece.
      const std::size_t room =
          ring_.Space() >= count
              ? count
              : std::min(capacity, std::max(count, capacity / kRefillDivisor));
      spaceWanted_ = room;
      space_.wait(lock, [&] {
        return closing_ || generation != generation_ || ring_.Space() >= room;
      });
      spaceWanted_ = 0;
      if (closing_ || generation != generation_) return false;
      const std::size_t written = ring_.Write(samples, count);
      pushedTotal_ += written;
      samples += written;
      count -= written;
      kick = playerHungry_;
      playerHungry_ = false;
    }
    if (kick) KickPlayer();
  }
  return true;
}

void JapaneseVoice::EndStream(std::uint32_t stream, std::uint64_t generation) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_ || generation != generation_) return;
    streamEnds_.emplace_back(pushedTotal_, stream);
    playerHungry_ = false;
  }
  KickPlayer();  // the player learns that the text is complete
}
