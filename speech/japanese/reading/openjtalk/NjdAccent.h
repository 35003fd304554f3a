// Open JTalk's accent rules over dictionary words: NJD with its accent
// phrase, accent sandhi, devoicing and long-vowel steps, and its
// full-context labels (jpcommon) for the HTS voices.
#pragma once

#include <string>
#include <vector>

#include "speech/japanese/reading/AccentPhrase.h"
#include "speech/japanese/reading/ClauseReading.h"
#include "speech/japanese/reading/openjtalk/NjdWordLines.h"

// The accent phrases of `words` after Open JTalk's sandhi. With
// `fillReadings`, Open JTalk also reads what the dictionary left without a
// pronunciation and digits (its own number rules); without, every word
// already carries the pronunciation to say.
std::vector<AccentPhrase> AccentPhrasesFromWords(
    const std::vector<NjdWordLine>& words, bool fillReadings);

// The HTS voices' labels for `phrases`.
HtsLabels FullContextLabelsFor(const std::vector<AccentPhrase>& phrases);
