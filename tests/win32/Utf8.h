// UTF-16 to UTF-8 and back for the Windows test programs' messages and logs.
#pragma once

#include <windows.h>

#include <string>

// The first call only measures and the second fills the string. Passing the length keeps a
// terminator out of the count: "é" is one unit and gives two bytes.
inline std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size, nullptr, nullptr);
  return out;
}

inline std::wstring FromUtf8(const std::string& text) {
  // Windows rejects a length of 0 as an error, so empty text never reaches the conversion.
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size);
  return out;
}
