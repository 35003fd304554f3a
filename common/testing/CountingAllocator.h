// Linked into a test program, replaces operator new and delete there.
// Counts what operator new hands out in the whole test program, so that a
// test can see the most memory that a call held at once, and can make new
// fail past a limit instead of letting a runaway call take the machine.
#pragma once

#include <cstddef>

namespace counting_allocator {

// Bytes held now through operator new.
std::size_t CurrentBytes();
// The most bytes held at once since the last ResetPeak.
std::size_t PeakBytes();
void ResetPeak();
// operator new throws std::bad_alloc rather than hold more than `bytes`;
// 0 lifts the limit.
void LimitBytes(std::size_t bytes);
// The same for one allocation only: the first that would hold more than
// `bytes` fails and lifts the limit, as when one large request finds
// memory short and what follows fits again.
void FailOnceBeyond(std::size_t bytes);

}  // namespace counting_allocator
