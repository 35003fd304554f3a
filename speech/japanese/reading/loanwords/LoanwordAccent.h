// The accent of Latin words no dictionary knows, by the rules Japanese
// speakers apply to loanwords and to letters spelled out.
#pragma once

#include <string>
#include <string_view>

// The nucleus (1-based mora; 0 for none) of a loanword read as `kana`: on
// the syllable that holds the antepenultimate mora (サブバ]ージョン), one
// syllable earlier when that is a heavy penultimate syllable (フォ]ーマット,
// ブ]ルース); a word of two morae or less falls after its first (ド]ス).
// A syllable is a mora with the ー, ン, ッ or diphthong イ after it; the
// nucleus is on its first mora. Spaces are ignored.
int LoanwordNucleus(std::u32string_view kana);

// The nucleus of letters spelled out (`letters` ASCII letters): after the
// first mora of the last letter (エスエヌエ]ス, シーディ]ー), as naist-jdic has
// most of the acronyms it knows; a letter alone the same (エ]ックス).
int SpelledNucleus(std::u32string_view letters);

// naist-jdic-style features for `word` read as `kana` (spaces left out) by
// the rules: a proper noun with the nucleus above, spelled letters when
// `kana` is just their names, a phrase of its own as a word the
// dictionary lacks is. Empty for an empty reading.
std::string RuleAccentFeature(std::u32string_view word,
                              std::u32string_view kana);

// `feature`, a dictionary entry's for `word` read as `kana`, with the
// spelled letters' nucleus where the entry is an acronym said by its
// letter names and has none (naist-jdic's ＯＳ and ＣＭ are heiban, as only
// a few acronyms are said); otherwise `feature` as it is.
std::string WithSpelledAccent(std::u32string_view word,
                              std::u32string_view kana, std::string feature);
