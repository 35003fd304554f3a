// A fixed-size ring of 16-bit samples: the bounded stretch of synthesised
// speech that waits between the synthesiser and the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SampleRing {
 public:
  explicit SampleRing(std::size_t capacity) : samples_(capacity) {}

  std::size_t Size() const { return size_; }
  std::size_t Space() const { return samples_.size() - size_; }
  bool Empty() const { return size_ == 0; }

  // Appends as many of `count` samples as fit; returns how many.
  std::size_t Write(const std::int16_t* data, std::size_t count);
  // Takes up to `count` samples from the front; returns how many.
  std::size_t Read(std::int16_t* out, std::size_t count);
  void Clear() { head_ = size_ = 0; }

 private:
  std::vector<std::int16_t> samples_;
  std::size_t head_ = 0;  // index of the oldest sample
  std::size_t size_ = 0;
};
