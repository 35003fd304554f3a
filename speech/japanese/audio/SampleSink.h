// Where synthesised speech goes, piece by piece: PCM samples (mono, 16-bit,
// at the rate of whoever makes them). Returns false to stop the maker at
// once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

using SampleSink = std::function<bool(const std::int16_t*, std::size_t)>;
