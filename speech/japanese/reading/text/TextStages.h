// The stages of the text reading, each in a file of its own and each with
// one entry: it reads what starts at a place of the text into the state's
// phrases and returns where the next thing starts (0: not its kind of
// text, for the stages that are asked in turn). Step in TextReading.cpp
// asks them in turn, and says why in that order; the predicates beside
// some entries tell the MeCab runs where another stage takes over.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/Counters.h"
#include "speech/japanese/reading/Morpheme.h"
#include "speech/japanese/reading/PhraseWriter.h"
#include "speech/japanese/reading/text/TextReadingState.h"

// WebAddressText.cpp: a web or e-mail address at `i`, its words each a
// phrase, its silent rest (path, query) skipped; 0 for none.
std::size_t ReadWebAddressText(TextReadingState& state, std::size_t i);

// Numbers.cpp: ASCII digits at `i`, read as an amount of `currency` when
// it is not null (¥100), joined to the word before when `joinsWord`
// (マイナス), with what follows them: a time, a date, a fraction, a unit,
// a per cent sign, or (in the Japanese run after them) a counter.
std::size_t ReadDigits(TextReadingState& state, std::size_t i,
                       const CounterRule* currency = nullptr,
                       bool joinsWord = false);
// The postal mark 〒 at `i`: the digits after it one by one.
std::size_t ReadPostalMark(TextReadingState& state, std::size_t i);
// The counter a currency sign written before an amount stands for
// (¥100 ヒャクエン), or null.
const CounterRule* CurrencyCounter(char32_t c);

// LatinText.cpp: a Latin word at `i` (letters with -, . or ' between
// them), by the dictionaries, the loanword rules or spelled.
std::size_t ReadLatinText(TextReadingState& state, std::size_t i);

// EmojiText.cpp: the emoji at `i` read by name, once for a run of the same
// one; 0 for none.
std::size_t ReadEmoji(TextReadingState& state, std::size_t i);

// TimeUnits.cpp: a kanji of time at `i` that is an item of its own in a
// list of units (年、月、日 ネン、ガツ、ニチ); 0 for none.
std::size_t ReadListedTimeUnit(TextReadingState& state, std::size_t i);
bool IsListedTimeUnit(const TextReadingState& state, std::size_t i);

// Signs.cpp: ASCII signs, spaces and line breaks, the wave dash and
// Japanese punctuation at `i`; 0 for none.
std::size_t ReadSign(TextReadingState& state, std::size_t i);
// The pause Japanese punctuation stands for (None for marks that only
// separate words); nothing for other code points.
std::optional<Pause> PunctuationPause(char32_t c);

// ForeignScripts.cpp: a run of letters of a script the reading cannot say
// (Cyrillic, Hangul ...) at `i`, said as the script's name, once.
std::size_t ReadForeignScript(TextReadingState& state, std::size_t i);
// A letter of a script that neither the dictionary nor our rules read.
bool IsForeignLetter(char32_t c);
// Names what nothing reads in the morpheme `surface` that starts at
// `begin`: each run of the same kind of character once (𠮷 カンジ).
void NameUnread(TextReadingState& state, std::u32string_view surface,
                std::size_t begin);

// MecabRuns.cpp: a run of Japanese text at `i`, up to the next thing
// another stage reads, through the morpheme analyser.
std::size_t ReadJapaneseRun(TextReadingState& state, std::size_t i);

// PhraseStarts.cpp: the morphemes of `run` (a view into state.text) as
// phrases: a phrase starts where a morpheme's kind says so, kanji
// numerals are read with their counters.
void ReadMorphemes(TextReadingState& state, std::u32string_view run,
                   const std::vector<Morpheme>& morphemes);

// TextReading.cpp: all stages over `text` (folded), the phrases as UTF-8.
std::string ReadFoldedText(TextReadingState& state, std::u32string text);
