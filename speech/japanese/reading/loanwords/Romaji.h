// Japanese words written in Latin letters (romaji, Hepburn or kunrei
// spelling): yamada ヤマダ, kawaii カワイイ, shinkansen シンカンセン.
#pragma once

#include <string>
#include <string_view>

// The katakana of `word` when all of it is romaji, else empty. Any case;
// a doubled consonant is ッ, n before a consonant or at the end ン, ou and
// oo the long オー.
std::u32string KatakanaFromRomaji(std::u32string_view word);
