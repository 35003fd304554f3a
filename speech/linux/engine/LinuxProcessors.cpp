/*
 * Counts the processors this process may run on, and gives 1 when the system cannot tell.
 */
#include <sched.h>

#include <algorithm>

#include "speech/japanese/engine/Processors.h"

int UsableProcessorCount() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  return std::max(1, CPU_COUNT(&cpus));
}
