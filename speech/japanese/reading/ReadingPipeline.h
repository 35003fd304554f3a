// The reading step apart from the dictionary: from a text to the kana that
// espeak-ng's Japanese voice is given. Numbers, Latin letters, symbols and
// punctuation are read here; runs of Japanese text go to a morpheme
// analyser (MeCab in the program, a stand-in in tests) whose
// pronunciations are joined into phrases and made speakable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/japanese/reading/ReadingAids.h"
#include "speech/japanese/reading/SpokenWords.h"

enum class MorphemeKind {
  Content,   // starts a phrase: verbs, adjectives, adverbs, interjections
  Noun,      // starts a phrase unless it continues a compound noun
  Number,    // a numeral (一, 二十, 〇); nouns otherwise
  Attached,  // particles, auxiliaries, suffixes: stay with the phrase
  Prefix,    // お, 第: the next morpheme joins it
  Symbol,    // a sign; read when its pronunciation is kana
};

struct Morpheme {
  Morpheme() = default;
  Morpheme(std::size_t b, std::size_t e, std::u32string kana, MorphemeKind k,
           std::string features = {})
      : begin(b),
        end(e),
        pronunciation(std::move(kana)),
        kind(k),
        feature(std::move(features)) {}

  std::size_t begin = 0;  // code points into the analysed run
  std::size_t end = 0;
  std::u32string pronunciation;  // katakana; empty when unknown
  MorphemeKind kind = MorphemeKind::Content;
  // The dictionary's features ("名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,
  // トーキョー,0/4,C1"); empty when the morpheme is not from the dictionary.
  std::string feature;
};

// Splits a run of Japanese text into morphemes in text order. A run holds no
// ASCII, no spaces, no line breaks and none of 。、「」 and their kin.
using MorphemeAnalyzer =
    std::function<std::vector<Morpheme>(std::u32string_view run)>;

// Every code point a morpheme of its own with no pronunciation: kana are
// read as written, everything else in the run is skipped.
std::vector<Morpheme> AnalyzeCharacterByCharacter(std::u32string_view run);

// The kana, spaces between phrases, and pause marks 、。？！ that espeak-ng
// is given for `text`, as UTF-8. Never throws for any text.
std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze);
// The same with Latin words and emoji read through `aids`.
std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze,
                           const ReadingAids& aids);

// The same reading as spoken words and pauses, for the accent step: what
// ComposeReading says, word by word.
std::vector<SpokenWord> ComposeSpokenWords(std::u16string_view text,
                                           const MorphemeAnalyzer& analyze,
                                           const ReadingAids& aids = {});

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
                                             const ReadingAids& aids = {});
