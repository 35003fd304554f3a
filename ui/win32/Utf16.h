// Windows' wchar_t is a UTF-16 unit like the core's char16_t: the same
// texts, seen through either type.
#pragma once

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* AsWide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}

inline const char16_t* AsUtf16(const wchar_t* text) {
  return reinterpret_cast<const char16_t*>(text);
}

// A NUL-terminated copy, for a Win32 call, of a view that need not end in
// NUL.
inline std::wstring WideCopy(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}
