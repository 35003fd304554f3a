// The first step of reading: a UTF-16 text folded to the code points that
// the later steps expect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decodes `text` and folds it: full-width ASCII to ASCII, half-width
// katakana to full-width, kana with a separate (semi-)voicing mark to the
// composed letter, letters with accents to plain ones, compatibility forms
// to what they stand for (㌔ キロ, 𝐇 H, ㉑ 21, ½ 1⁄2, ㈱ 株式会社), Roman
// numerals and the digits of every script to ASCII digits (Ⅻ 12),
// superscript digits to powers (m² mノ2乗), 〇 on its own to マル, every
// kind of space to U' ', every line break to U'\n'. Lone surrogates,
// control characters, variation selectors and other invisible marks are
// dropped. `sources`, when given, receives for each code point of the
// result the index in `text` of the first UTF-16 unit it was folded from.
std::u32string FoldForReading(std::u16string_view text,
                              std::vector<std::uint32_t>* sources = nullptr);
