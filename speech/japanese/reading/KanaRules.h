// Katakana as espeak-ng's Japanese voice reads it without stumbling.
//
// espeak-ng reads plain katakana mora by mora, but some spellings make it
// fall back to English ("Japanese letter"): a long-vowel mark after a plain
// vowel that repeats the vowel before it (アアー, ヲオーク), a long-vowel mark
// after ン, ッ or another ー or at the start of a word, a small vowel kana
// after a kana it does not combine with (カィ), and obsolete or rare kana.
// It also drops the rest of a "word" after about 66 kana. The functions here
// rewrite a word so that none of that happens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest word handed to espeak-ng, in code points: well below its limit.
constexpr std::size_t kMaxSpokenWordLength = 40;

// Hiragana and katakana letters, iteration marks and the long-vowel mark.
bool IsKana(char32_t c);

// The katakana for a hiragana letter; other code points unchanged.
char32_t ToKatakana(char32_t c);

// `word` as kana that espeak-ng reads as Japanese: hiragana become katakana,
// rare kana their common forms, iteration marks repeat the kana before them,
// small kana and long-vowel marks that espeak-ng cannot read are enlarged,
// rewritten or dropped, and every code point that is not kana is dropped.
std::u32string MakeSpeakableKana(std::u32string_view word);

// Cuts a speakable word into pieces of at most `maxLength` code points,
// each cut before a full-size kana where there is one, so that small kana,
// ッ, ン and ー stay with the mora they belong to.
std::vector<std::u32string> CutLongWord(std::u32string_view word,
                                        std::size_t maxLength);
