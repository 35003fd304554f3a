// The speaking rate read from the text of the speed box.
#pragma once

#include <cstdint>
#include <string_view>

// The rates of the speed box's up-down control and of the engines: +10
// about three times as fast as 0, -10 a third; engines take a rate beyond
// them as the nearer end.
inline constexpr std::int32_t kSlowestRate = -10;
inline constexpr std::int32_t kFastestRate = 10;

// The speed box holds at most 9 units, so only the first 9 count. They are
// read as the Windows wcstol reads a base-10 number: white space, one sign,
// then digits (ASCII, full-width and the other Windows digit runs); 0 when
// no digit follows. The result is not limited to the up-down range.
std::int32_t RateFromSpeedText(std::u16string_view speedBoxText);
