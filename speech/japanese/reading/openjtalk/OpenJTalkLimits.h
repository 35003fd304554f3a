// The sizes that Open JTalk's fixed buffers allow (OpenJTalkBounds.h keeps
// to them), for the reading rules that cut words before they get there.
#pragma once

#include <cstddef>

// The longest pronunciation of one NJD word, in code points: even with a
// devoicing mark after every mora and four bytes a code point it stays far
// below 1,024 bytes (48 × 4 + 48 × 3 = 336).
inline constexpr std::size_t kLongestNjdWord = 48;

// The longest line that NJDNode_load is given, in bytes (each of its
// fields is copied into 1,024 bytes).
inline constexpr std::size_t kLongestNjdLine = 900;

// The most morae made into full-context labels at once (jpcommon's time
// grows with the square of what it is given; the speaking path's clauses
// stay below it); a longer clause is labelled in runs of whole accent
// phrases, each with its silences.
inline constexpr int kMostLabelMorae = 400;
