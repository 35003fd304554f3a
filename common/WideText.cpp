/*
 * Scans UTF-16 text one unit at a time by the Windows C library's rules, written out here as
 * ranges and tables, so the process locale has no effect. ParseWideInteger makes one pass:
 * IsWindowsWideSpace skips the lead, one sign may follow, and WideDigitValue supplies digits until
 * it returns -1. The functions keep no state between calls.
 */
#include "common/WideText.h"

#include <array>
#include <limits>

namespace {

constexpr std::size_t kLengthLimit = 2147483647;

// First units of the runs of ten decimal digits that the Windows wcstol
// accepts besides U+0030..U+0039 (Arabic-Indic, Devanagari, ..., full-width).
constexpr std::array<char16_t, 17> kDigitRunStarts = {
    0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0C66, 0x0CE6,
    0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x17E0, 0x1810, 0xFF10};

}  // namespace

std::size_t BoundedLength(const char16_t* text) {
  if (text == nullptr) return 0;
  std::size_t length = 0;
  while (text[length] != u'\0') {
    // Tested before the next read, so index 2147483647 is never touched.
    if (++length >= kLengthLimit) return 0;
  }
  return length;
}

std::u16string_view UpToFirstNul(std::u16string_view text) {
  const auto nul = text.find(u'\0');
  return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

bool IsWindowsWideSpace(char16_t unit) {
  // The C1_SPACE class of the Windows character-type tables.
  if (unit >= 0x0009 && unit <= 0x000D) return true;
  if (unit >= 0x2000 && unit <= 0x200A) return true;
  switch (unit) {
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

int WideDigitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  for (const char16_t start : kDigitRunStarts) {
    // The sum is computed as int and cannot wrap; U+FF19 gives 0xFF19 - 0xFF10 = 9.
    if (unit >= start && unit < start + 10) return unit - start;
  }
  return -1;
}

std::int32_t ParseWideInteger(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWindowsWideSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Accumulate the magnitude with saturation one past INT32_MAX, which is
  // exactly what INT32_MIN needs.
  constexpr std::int64_t kSaturation =
      std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = WideDigitValue(text[i]);
    if (digit < 0) break;
    magnitude = magnitude * 10 + digit;
    // Clamping at every digit keeps the next step at most 2147483648 * 10 + 9, so input of any
    // length fits in 64 bits.
    if (magnitude > kSaturation) magnitude = kSaturation;
  }
  // Negated while still 64 bits wide: 2147483648 becomes INT32_MIN, whereas its positive value
  // would not fit in 32 bits.
  if (negative) return static_cast<std::int32_t>(-magnitude);
  if (magnitude > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(magnitude);
}
