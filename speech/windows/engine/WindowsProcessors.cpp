/*
 * Counts the processors this process may run on from its affinity mask, or 1 without a usable
 * mask.
 */
#include <windows.h>

#include <bit>
#include <cstdint>

#include "speech/japanese/engine/Processors.h"

int UsableProcessorCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) ||
      process == 0)
    return 1;
  return std::popcount(static_cast<std::uintptr_t>(process));
}
