// What the reading step says, word by word, for the accent step: each word
// with the dictionary's features when it comes from the dictionary, or
// with the role our rules gave it (numbers, counters, letters, signs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class WordRole {
  Dictionary,  // a dictionary word: `feature` says all
  Numeral,     // a number as our rules read it (サンビャク)
  Counter,     // a counter after a numeral (ボン), `feature` when known
  Particle,    // a particle our rules add (カラ between numbers, ノ)
  Noun,        // letters, signs and words the dictionary does not know
  Pause,       // 、 。 ！ and line breaks
  Question,    // ？
};

struct SpokenWord {
  std::u32string kana;  // katakana or hiragana; empty for a pause
  WordRole role = WordRole::Noun;
  // naist-jdic's features for the word ("名詞,接尾,助数詞,*,*,*,本,ホン,
  // ホン,1/2,C3"), or empty.
  std::string feature;
  // The word as written, for a dictionary word (Open JTalk's rules look at
  // some words: の, です); empty otherwise.
  std::u32string surface;
  // Said on with the word before it, as one (the parts of a spelled run
  // of letters that espeak-ng is given apart: エス オー).
  bool continuesWord = false;
};

// The chain rule given to a word that starts an accent phrase of its own
// whatever comes before it; Open JTalk's sandhi knows no such rule.
inline constexpr std::string_view kOwnPhraseRule = "C0";

// The number of morae in katakana (small ャュョァィゥェォヮ and the
// devoicing mark ’ are no morae of their own).
int CountMorae(std::u32string_view kana);
