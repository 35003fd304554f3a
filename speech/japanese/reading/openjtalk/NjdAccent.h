// Open JTalk's accent rules over dictionary words: NJD with its accent
// phrase, accent sandhi, devoicing and long-vowel steps, and its
// full-context labels (jpcommon) for the HTS voices.
#pragma once

#include <string>
#include <vector>

#include "speech/japanese/reading/AccentPhrase.h"

// One word in naist-jdic's form: "surface,part of speech ×4,conjugation
// type,form,base,reading,pronunciation,accent/morae,chain rule" (the
// surface and MeCab's feature string joined by a comma), or a pause: "、"
// for a pause, "？" for a question.
using NjdWordLine = std::string;

// The accent phrases of `words` after Open JTalk's sandhi. With
// `fillReadings`, Open JTalk also reads what the dictionary left without a
// pronunciation and digits (its own number rules); without, every word
// already carries the pronunciation to say.
std::vector<AccentPhrase> AccentPhrasesFromWords(
    const std::vector<NjdWordLine>& words, bool fillReadings);

// HTS Engine full-context labels (Open JTalk's jpcommon format), one a
// phoneme with silences at both ends; empty when there is nothing to say.
std::vector<std::string> FullContextLabelsFor(
    const std::vector<AccentPhrase>& phrases);
