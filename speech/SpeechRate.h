// The speaking rate read from the text of the speed box.
#pragma once

#include <cstdint>
#include <string_view>

// The speed box holds at most 9 units, so only the first 9 count. They are
// read as the Windows wcstol reads a base-10 number: white space, one sign,
// then digits (ASCII, full-width and the other Windows digit runs); 0 when
// no digit follows. The result is not limited to the up-down range.
std::int32_t RateFromSpeedText(std::u16string_view speedBoxText);
