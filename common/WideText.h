// Shared rules for the system's UTF-16 texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bounded length rule: units before the first NUL; a text of
// 2147483647 units or more, or no text at all, counts as empty.
std::size_t BoundedLength(const char16_t* text);

// A text up to its first NUL, as a view.
std::u16string_view UpToFirstNul(std::u16string_view text);

// White space as the Windows C library's iswspace classifies a UTF-16 unit.
bool IsWindowsWideSpace(char16_t unit);

// The value 0-9 of a decimal digit as the Windows wcstol reads it (ASCII
// digits and the runs of ten listed in DecimalDigitRunStarts), or -1.
int WideDigitValue(char16_t unit);

// Reads `text` as wcstol reads a base-10 number: leading white space, one
// optional sign, digits up to the first other unit; 0 without digits. A
// value beyond the 32-bit range gives the nearer of INT32_MAX and INT32_MIN.
std::int32_t ParseWideInteger(std::u16string_view text);
