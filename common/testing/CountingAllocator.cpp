/*
 * Replaces the global operator new and delete so that every form shares one set of atomic
 * counters. The new forms go through Allocate, which counts the block, tests the limit and raises
 * the peak; the delete forms go through Release, which takes the same size off again. A refused
 * block comes back as null, which the throwing forms turn into std::bad_alloc.
 */
#include "common/testing/CountingAllocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{0};
std::atomic<bool> limitOnce{false};

// An alignment of 0, passed by the plain forms, takes the malloc branch. Blocks from either branch
// can be freed with std::free, so Release needs no alignment.
void* Allocate(std::size_t size, std::size_t alignment) {
  void* block = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    // A successful new must return a non-null pointer even for size 0, so at least one byte is
    // requested.
    block = std::malloc(size == 0 ? 1 : size);
  } else if (::posix_memalign(&block, alignment, size == 0 ? 1 : size) != 0) {
    block = nullptr;
  }
  if (block == nullptr) return nullptr;
  // The block's real size, so that release subtracts exactly what was added.
  const std::size_t bytes = ::malloc_usable_size(block);
  // Counted before the test, so allocations racing in other threads see each other's bytes; a
  // refusal takes them off again.
  const std::size_t now = current.fetch_add(bytes) + bytes;
  const std::size_t cap = limit.load();
  if (cap != 0 && now > cap) {
    // The exchange lets one thread alone lift the limit; its own allocation still fails.
    if (limitOnce.exchange(false)) limit.store(0);
    current.fetch_sub(bytes);
    std::free(block);
    return nullptr;
  }
  std::size_t seen = peak.load();
  // A failed exchange reloads seen, so the loop ends once this total is stored or a higher one is
  // found.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  // The size must be read before the block is freed.
  current.fetch_sub(::malloc_usable_size(block));
  std::free(block);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* block = Allocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace counting_allocator {

std::size_t CurrentBytes() { return current.load(); }
std::size_t PeakBytes() { return peak.load(); }
void ResetPeak() { peak.store(current.load()); }
void LimitBytes(std::size_t bytes) {
  // Cleared first, or a flag left by FailOnceBeyond would lift the new limit at its first refusal.
  limitOnce.store(false);
  limit.store(bytes);
}
void FailOnceBeyond(std::size_t bytes) {
  limitOnce.store(true);
  limit.store(bytes);
}

}  // namespace counting_allocator

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
