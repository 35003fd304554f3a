// A morpheme as the reading step sees it: a piece of a Japanese run with
// its pronunciation and how it joins the phrase around it. The morpheme
// analyser (MeCab in the program, a stand-in in tests) makes them; the
// reading rules and their corrections take them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
inline std::vector<Morpheme> AnalyzeCharacterByCharacter(
    std::u32string_view run) {
  std::vector<Morpheme> morphemes;
  morphemes.reserve(run.size());
  for (std::size_t i = 0; i < run.size(); ++i) {
    morphemes.push_back({i, i + 1, {}, MorphemeKind::Noun});
  }
  return morphemes;
}
