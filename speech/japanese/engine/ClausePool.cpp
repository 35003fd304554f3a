/*
 * Queues each clause in two lists: workers take from `waiting_` in any finishing order, while
 * `held_` keeps the order of Add and is emptied from the front once its clause is done. The sink
 * runs on the thread that calls Add or Finish, not on the workers. One mutex guards both lists and
 * the flags. Call Finish before destroying the pool, since the destructor discards what is still
 * held.
 */
#include "speech/japanese/engine/ClausePool.h"

#include <algorithm>

#include "speech/japanese/engine/Processors.h"

ClausePool::ClausePool(std::shared_ptr<VoiceSynthesizer> voice,
                       std::size_t threads)
    : voice_(std::move(voice)), limit_(4 * threads) {
  // Threads start last because Work uses the mutex, the lists and `voice_` at once. Two threads
  // give a limit of 8 clauses.
  for (std::size_t i = 0; i < threads; ++i)
    threads_.emplace_back(&ClausePool::Work, this, i);
}

ClausePool::~ClausePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    dropped_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ClausePool::Work(std::size_t index) {
  // The first thread speaks with the voice itself, the others with copies
  // loaded here, side by side; one that cannot be copied is shared.
  std::shared_ptr<VoiceSynthesizer> voice = voice_;
  if (index > 0) {
    if (auto copy = voice_->Copy()) voice = std::move(copy);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    work_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
    if (closing_) return;
    std::shared_ptr<Clause> clause = std::move(waiting_.front());
    waiting_.pop_front();
    // Set under the same lock as the pop, so Drop cannot mistake a clause just taken for one never
    // begun.
    clause->begun = true;
    lock.unlock();
    // Runs unlocked so the others can work; `samples` belongs to this thread until `done` is set
    // under the lock.
    voice->Synthesize(clause->reading, clause->settings, clause->place,
                      [&](const std::int16_t* samples, std::size_t count) {
                        clause->samples.insert(clause->samples.end(), samples,
                                               samples + count);
                        std::lock_guard<std::mutex> check(mutex_);
                        return !dropped_;
                      });
    clause->reading = {};
    lock.lock();
    clause->done = true;
    done_.notify_all();
  }
}

bool ClausePool::Add(std::vector<std::string> reading,
                     const SynthesisSettings& settings, Place place,
                     std::size_t silenceBefore, const SampleSink& sink) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (held_.size() >= limit_) {
      // HandOnOldest takes the mutex itself, and it is not recursive.
      lock.unlock();
      if (!HandOnOldest(sink)) return false;
      lock.lock();
    }
    auto clause = std::make_shared<Clause>();
    clause->reading = std::move(reading);
    clause->settings = settings;
    clause->place = place;
    clause->samples.assign(silenceBefore, 0);
    held_.push_back(clause);
    waiting_.push_back(std::move(clause));
  }
  work_.notify_one();
  return true;
}

bool ClausePool::Finish(const SampleSink& sink) {
  while (true) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (held_.empty()) return true;
    }
    if (!HandOnOldest(sink)) return false;
  }
}

bool ClausePool::HandOnOldest(const SampleSink& sink) {
  std::shared_ptr<Clause> oldest;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Needs a non-empty `held_`. Later clauses may be done already, but wait their turn.
    done_.wait(lock, [&] { return held_.front()->done; });
    oldest = std::move(held_.front());
    held_.pop_front();
  }
  // A clause without samples skips the sink and counts as success.
  if (oldest->samples.empty() ||
      sink(oldest->samples.data(), oldest->samples.size()))
    return true;
  Drop();
  return false;
}

// Stops the running syntheses and forgets every clause held; the threads
// are free again once they notice.
void ClausePool::Drop() {
  std::unique_lock<std::mutex> lock(mutex_);
  dropped_ = true;
  // Clauses not begun can no longer start, so the wait below covers just the running ones.
  waiting_.clear();
  done_.wait(lock, [&] {
    return std::all_of(held_.begin(), held_.end(), [](const auto& clause) {
      return clause->done || !clause->begun;
    });
  });
  held_.clear();
  // Cleared only after those have ended; earlier, one could miss the stop and synthesise to its
  // end.
  dropped_ = false;
}

std::size_t ClausePoolThreads(int wanted) {
  if (wanted > 0) return static_cast<std::size_t>(wanted);
  return static_cast<std::size_t>(UsableProcessorCount());
}
