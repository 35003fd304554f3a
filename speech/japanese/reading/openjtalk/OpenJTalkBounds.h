// The one place that bounds what Open JTalk's C is given. Its steps read
// and rewrite words in fixed buffers of 1,024 bytes on the stack
// (NJDNode_load parses each field of a line into one; njd_set_unvoiced_vowel
// writes a word's pronunciation with its devoicing marks into one;
// njd_set_digit and njd_set_accent_type copy pronunciations and chain rules
// into others) and trust their input to fit; and jpcommon's labels cost time
// quadratic in the morae of what it is given at once. NjdAccent.cpp, the
// only caller of that C, passes every line, every word between the steps
// and every clause through these functions.
#pragma once

#include <cstddef>
#include <cstdio>  // njd.h names FILE without including it
#include <string_view>
#include <vector>

#include "speech/japanese/reading/AccentPhrase.h"
#include "speech/japanese/reading/openjtalk/OpenJTalkLimits.h"

extern "C" {
#include "njd.h"
}

// Whether NJDNode_load may be given `line`. Our reading step never makes
// a longer one; only a damaged dictionary's features could.
bool FitsNjdLine(std::string_view line);

// Cuts every word of `njd` whose pronunciation is longer than
// kLongestNjdWord into several words of at most that many code points,
// cut before a full mora. Open JTalk itself makes such words:
// njd_set_pronunciation joins a run of kana fillers (naist-jdic's
// one-mora entries ア, ッ, ヴ, ャ) into one word however long the run. Run
// after each step that can lengthen words and before the steps with fixed
// buffers.
void BoundNjdWords(NJD* njd);

// `phrases` in runs of whole phrases of at most kMostLabelMorae morae; a
// longer phrase is cut between its words first.
std::vector<std::vector<AccentPhrase>> LabelRuns(
    const std::vector<AccentPhrase>& phrases);
