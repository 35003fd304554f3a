// The first step of reading: a UTF-16 text folded to the code points that
// the later steps expect.
#pragma once

#include <string>
#include <string_view>

// Decodes `text` and folds it: full-width ASCII to ASCII, half-width
// katakana to full-width, kana with a separate (semi-)voicing mark to the
// composed letter, accented Latin letters to plain ones, circled numbers to
// digits, every kind of space to U' ', every line break to U'\n'. Lone
// surrogates, control characters, variation selectors and other invisible
// marks are dropped.
std::u32string FoldForReading(std::u16string_view text);
