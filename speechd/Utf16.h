// Code points of UTF-16 text, for the module's character-by-character
// rules.
#pragma once

#include <string>
#include <string_view>

#include "common/CharacterClasses.h"

// The code point at `at`, moving `at` past it; a lone surrogate is itself.
inline char32_t NextCodePoint(std::u16string_view text, std::size_t& at) {
  const char16_t unit = text[at++];
  if (IsHighSurrogate(unit) && at < text.size() && IsLowSurrogate(text[at])) {
    return FromSurrogates(unit, text[at++]);
  }
  return unit;
}

inline void AppendCodePoint(std::u16string& text, char32_t c) {
  if (c < 0x10000) {
    text += static_cast<char16_t>(c);
  } else {
    text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}
