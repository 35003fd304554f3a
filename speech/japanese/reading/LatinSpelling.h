// Latin letters spelled the way Japanese speakers name them (ABC
// エービーシー): espeak-ng's Japanese voice would otherwise switch to English
// and spell them there.
#pragma once

#include <string>
#include <string_view>

// The letter names of the ASCII letters in `letters`, a space before each
// name that starts with a vowel; other code points are left out.
std::u32string SpellLatin(std::u32string_view letters);
