// Classes of characters that the text rules of several parts share: ASCII
// digits and letters, UTF-16 surrogates, the full-width forms of ASCII and
// the joiner of emoji sequences.
#pragma once

constexpr bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
constexpr bool IsAsciiLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}
constexpr bool IsAsciiAlnum(char32_t c) {
  return IsAsciiDigit(c) || IsAsciiLetter(c);
}

constexpr bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
// The code point of a high and a low surrogate.
constexpr char32_t FromSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The full-width forms U+FF01..U+FF5E stand this far above ASCII's ! to ~.
inline constexpr char32_t kFullWidthOffset = 0xFEE0;
constexpr bool IsFullWidthAscii(char32_t c) {
  return c >= 0xFF01 && c <= 0xFF5E;
}
// A printable ASCII sign, digit or letter (not the space) in full width.
constexpr char32_t ToFullWidth(char32_t c) {
  return c > U' ' && c < 0x7F ? c + kFullWidthOffset : c;
}

// Joins the emoji before and after it into one (👨‍👩‍👧).
inline constexpr char32_t kZeroWidthJoiner = 0x200D;
