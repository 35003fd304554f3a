#include "speech/SpeechRate.h"

#include <cstddef>

#include "common/WideText.h"

namespace {

// GetWindowTextW with a buffer of 10 units leaves at most 9 and the NUL.
constexpr std::size_t kSpeedTextLimit = 9;

}  // namespace

std::int32_t RateFromSpeedText(std::u16string_view speedBoxText) {
  return ParseWideInteger(speedBoxText.substr(0, kSpeedTextLimit));
}
