// The output of the reading step: phrases (the "words" espeak-ng reads,
// made speakable and cut to its length limit) with pause marks between
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/SpokenWords.h"

// Pauses, weakest first: the strongest of those between two phrases wins.
enum class Pause { None, Clause, Sentence, Exclamation, Question };

class PhraseWriter {
 public:
  // Keeps the spoken words (TakeWords) only when `keepWords`.
  explicit PhraseWriter(bool keepWords = false) : keepWords_(keepWords) {}

  // The next kana start a new phrase.
  void StartPhrase() { Flush(); }

  // Adds kana to the current phrase; a space in `kana` starts a new one.
  // The kana are also one spoken word (one for each part between spaces)
  // of `role`, with the dictionary's `feature` when it has one; a word that
  // starts with ー lengthens the word before it.
  void Append(std::u32string_view kana, WordRole role = WordRole::Noun,
              std::string_view feature = {}, std::u32string_view surface = {});

  // Adds `kana` as Append does, as the spoken words `words` (another
  // reading's, its pauses left out).
  void AppendRead(std::u32string_view kana, std::vector<SpokenWord> words);

  // A pause before the next phrase (none before the first).
  void AddPause(Pause pause);

  bool PhraseIsEmpty() const { return phrase_.empty(); }

  // Set right after a month is read, so that a following 1日 is a date;
  // anything appended after it clears it.
  void SetMonthJustRead() { monthJustRead_ = true; }
  bool MonthJustRead() const { return monthJustRead_; }

  // The whole output as UTF-8, a pause at its end kept.
  std::string Finish();

  // The spoken words and pauses so far, in order.
  std::vector<SpokenWord> TakeWords() { return std::move(words_); }

 private:
  void Flush();

  std::u32string text_;
  std::u32string phrase_;
  std::vector<SpokenWord> words_;
  bool keepWords_ = false;
  Pause pending_ = Pause::None;
  bool monthJustRead_ = false;
};
