// Reading and writing talvoro-say's texts: UTF-8 by default, raw UTF-16LE
// units on request.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Utf16Le };

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// All of `in`'s bytes, taken from its buffer in large blocks (never a
// character at a time, which through the standard streams costs a library
// call per byte).
std::string ReadAllBytes(std::istream& in);

// All of `in`, decoded. In UTF-16LE an odd last byte is ignored.
std::u16string ReadAllText(std::istream& in, TextEncoding encoding);
// `text`, encoded, handed to `out` in one write.
void WriteText(std::ostream& out, std::u16string_view text,
               TextEncoding encoding);
