// Pronunciations the dictionary gives that are wrong in their context, put
// right by rule after analysis: 値 ネ (a price) is アタイ (a value) unless a
// price moves (値が上がる); 何 ナニ is ナン before ダ デ ド ト ナ ノ テ and
// counters (何だ, 何の, 何個); 何色 ナニイロ.
#pragma once

#include <string_view>
#include <vector>

#include "speech/japanese/reading/Morpheme.h"

// Rewrites the pronunciations of `morphemes` (of `run`) in place.
void FixKnownMisreadings(std::u32string_view run,
                         std::vector<Morpheme>& morphemes);
