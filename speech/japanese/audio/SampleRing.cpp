/*
 * Copies samples into and out of a fixed buffer in contiguous runs, wrapping at its end; only head
 * and size are stored, and the tail is derived from them.
 */
#include "speech/japanese/audio/SampleRing.h"

#include <algorithm>

std::size_t SampleRing::Write(const std::int16_t* data, std::size_t count) {
  const std::size_t capacity = samples_.size();
  const std::size_t taken = std::min(count, Space());
  // The modulus avoids dividing by zero when the capacity is 0. With capacity 8, head 5 and size 1
  // the tail is 6, so 4 samples go in as 2 at index 6 and 2 at index 0.
  std::size_t tail = (head_ + size_) % (capacity ? capacity : 1);
  for (std::size_t done = 0; done < taken;) {
    const std::size_t run = std::min(taken - done, capacity - tail);
    std::copy_n(data + done, run, samples_.begin() + tail);
    done += run;
    tail = (tail + run) % capacity;
  }
  size_ += taken;
  return taken;
}

std::size_t SampleRing::Read(std::int16_t* out, std::size_t count) {
  const std::size_t capacity = samples_.size();
  const std::size_t taken = std::min(count, size_);
  for (std::size_t done = 0; done < taken;) {
    const std::size_t run = std::min(taken - done, capacity - head_);
    std::copy_n(samples_.begin() + head_, run, out + done);
    done += run;
    head_ = (head_ + run) % capacity;
  }
  size_ -= taken;
  if (size_ == 0) head_ = 0;
  return taken;
}
