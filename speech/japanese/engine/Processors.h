// The number of processors this process may run on (its affinity), at
// least 1: Linux's sched_getaffinity, Windows' GetProcessAffinityMask.
#pragma once

int UsableProcessorCount();
