// Latin-script words in Japanese text read as a Japanese reader says them:
// English words as katakana loanwords (GitHub ギットハブ), acronyms by the
// letter names (NHK エヌエイチケー), and only what nothing can read spelled.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a word is looked up in, first hit wins. Each takes the word as
// written (ASCII) and returns katakana, or empty when it does not know it.
struct LatinWordSources {
  // Dictionaries with readings: the accent dictionary's own Latin entries,
  // then ours. Exact spelling, case included.
  std::function<std::u32string(std::u32string_view)> dictionary;
  // English pronunciation turned into katakana by rule; any case.
  std::function<std::u32string(std::u32string_view)> english;
  // The dictionary entry's features (naist-jdic's fields, with its accent)
  // for a word as `dictionary` is given it, or empty.
  std::function<std::string(std::u32string_view)> feature;
};

// Longest word read as a word; longer ones are spelled letter by letter.
inline constexpr std::size_t kLongestReadLatinWord = 40;

// True for a-z, A-Z.
bool IsLatinLetter(char32_t c);

// A word of letters, with hyphens, dots and apostrophes only between
// letters (Wi-Fi, Node.js, don't), as katakana. Tried in order, each part
// of a word that splits being read the same way:
// - the whole word in the dictionaries, as written, then in lower case,
//   then capitalised (a word in capitals is the same word: WINDOWS);
// - split at hyphens, dots and apostrophes, then where the case changes
//   (GitHub = Git + Hub, HTMLParser = HTML + Parser);
// - a single letter, and up to three capitals nobody knows (an acronym),
//   as letter names;
// - the English rules (NASA ナサ), then romaji (kawaii カワイイ), then two
//   words that the dictionaries or English know (hostname = host + name);
// - else spelled letter by letter.
// Acronyms the dictionary knows are read with the same letter names as
// those it does not (OK オーケー, not オーケイ).
std::u32string ReadLatinWord(std::u32string_view word,
                             const LatinWordSources& sources);

// The features of the dictionary entry that `word` was read as `kana`
// from, looked up in the same cases as ReadLatinWord does; empty when the
// reading is not one entry's pronunciation (a compound, English rules,
// letter names) or the entry is no noun (a letter is a sign).
std::string LatinWordFeature(std::u32string_view word, std::u32string_view kana,
                             const LatinWordSources& sources);

struct LatinWordPart {
  std::u32string kana;  // without the spaces espeak-ng is given
  std::string feature;  // its dictionary entry's features, or empty
};

// The parts of a word that ReadLatinWord read as `kana` by splitting it
// (at hyphens, dots and apostrophes, then where the case changes: GitHub =
// Git + Hub), each with its entry's features when it is one, so that the
// compound takes its accent from them. Empty when the word is not read
// from two or more such parts.
std::vector<LatinWordPart> LatinWordParts(std::u32string_view word,
                                          std::u32string_view kana,
                                          const LatinWordSources& sources);
