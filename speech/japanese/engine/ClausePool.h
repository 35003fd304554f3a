// Clauses synthesised side by side into a WAV file: each thread of the pool
// has a copy of the voice of its own (an HTS engine each), and the audio of
// the clauses is handed on in the clauses' order, so the file is the same
// byte for byte as when one thread makes it. At most four clauses a thread
// are held, finished or not, so a long text never sits in memory whole.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/japanese/voices/VoiceSynthesizer.h"

class ClausePool {
 public:
  using Place = VoiceSynthesizer::Place;

  // `threads` >= 2 threads for `voice`, which can be copied (Copy()).
  ClausePool(std::shared_ptr<VoiceSynthesizer> voice, std::size_t threads);
  ~ClausePool();
  ClausePool(const ClausePool&) = delete;
  ClausePool& operator=(const ClausePool&) = delete;

  const VoiceSynthesizer* Voice() const { return voice_.get(); }

  // Queues a clause, to be handed on after `silenceBefore` samples of
  // silence; while the pool holds its limit, first hands the oldest one on
  // through `sink`. False when `sink` said stop: whatever is held is
  // dropped.
  bool Add(std::vector<std::string> reading, const SynthesisSettings& settings,
           Place place, std::size_t silenceBefore, const SampleSink& sink);
  // Hands on every clause still held, in order; false as for Add.
  bool Finish(const SampleSink& sink);

 private:
  struct Clause {
    std::vector<std::string> reading;
    SynthesisSettings settings;
    Place place;
    std::vector<std::int16_t> samples;  // the silence before, then the sound
    bool begun = false;
    bool done = false;
  };

  void Work(std::size_t index);
  bool HandOnOldest(const SampleSink& sink);
  void Drop();

  const std::shared_ptr<VoiceSynthesizer> voice_;
  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable work_;                 // a clause to make, or closing
  std::condition_variable done_;                 // a clause made
  std::deque<std::shared_ptr<Clause>> held_;     // oldest first
  std::deque<std::shared_ptr<Clause>> waiting_;  // not begun
  bool dropped_ = false;  // running syntheses stop at once
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

// How many threads a pool for WAV output gets: `wanted`, or with 0 one for
// each processor this process may run on.
std::size_t ClausePoolThreads(int wanted);
