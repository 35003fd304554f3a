// Conversions for the reading tests' messages and inputs.
#pragma once

#include <utf8.h>

#include <iterator>
#include <string>
#include <string_view>

inline std::string Utf8(std::u32string_view text) {
  std::string out;
  utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

inline std::u16string Utf16(std::string_view utf8) {
  return utf8::utf8to16(std::string(utf8));
}

inline std::u32string Utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(out));
  return out;
}

// Code points of a text; a lone surrogate stays a code point of its own.
inline std::u32string Utf16ToUtf32(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else {
      out += u;
    }
  }
  return out;
}
