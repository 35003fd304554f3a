// The reading step's own rules, before the accent dictionary: from a text
// to the kana that espeak-ng's Japanese voice is given, and to the spoken
// words of the accent step. Numbers, Latin letters, symbols and
// punctuation are read here; runs of Japanese text go to a morpheme
// analyser (MeCab in the program, a stand-in in tests) whose
// pronunciations are joined into phrases and made speakable. Each stage
// has a file of its own in this folder (TextStages.h lists them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/japanese/reading/Morpheme.h"
#include "speech/japanese/reading/SpokenWords.h"
#include "speech/japanese/reading/WordLookups.h"

// The kana, spaces between phrases, and pause marks 、。？！ that espeak-ng
// is given for `text`, as UTF-8. Never throws for any text.
std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze);
// The same with Latin words and emoji read through `lookups`.
std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze,
                           const WordLookups& lookups);

// The same reading as spoken words and pauses, for the accent step: what
// ComposeReading says, word by word.
std::vector<SpokenWord> ComposeSpokenWords(std::u16string_view text,
                                           const MorphemeAnalyzer& analyze,
                                           const WordLookups& lookups = {});

// How well a text may be cut into clauses at a place: the reading of the
// text before the place and of the text after it, each alone, says what
// the reading of the whole says. Never inside a number with its counter, a
// word, a web or e-mail address or any run the reading takes as one.
enum ReadingCut : std::uint8_t {
  kNoCut = 0,
  kCutInLongUnit = 1,  // between the digits or letters of a run read one
                       // by one, each side long enough to stay so
  kCutBetweenWords = 2,
  kCutBetweenPhrases = 3,
  // A flag beside the quality: the place is in text that is not said (the
  // path and query of a web address), which may be skipped up to the next
  // place without the flag.
  kInSilentText = 0x80,
};
inline constexpr std::uint8_t kCutQualityBits = 0x7F;

// For each UTF-16 position of `text`, 0 to text.size(), how well it may be
// cut there. Positions 0 and text.size() are always cuts.
std::vector<std::uint8_t> ComposeReadingCuts(std::u16string_view text,
                                             const MorphemeAnalyzer& analyze,
                                             const WordLookups& lookups = {});
