// The Japanese reading step of the Linux speech engine: from a text to the
// katakana that espeak-ng's Japanese voice ("ja") is given, and to the
// accent phrases and full-context labels of the HTS voices. Words are read
// by MeCab with the accent dictionary naist-jdic (its pronunciation field:
// 東京 トーキョー, 私は ワタシワ); numbers, counters, Latin letters and signs
// by the rules of text/TextReading.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/AccentPhrase.h"
#include "speech/japanese/reading/ClauseReading.h"
#include "speech/japanese/reading/WordLookups.h"

class MecabAnalyzer;
class LoanwordDictionary;
class EnglishPronunciations;
class EmojiNames;
class UserDictionaryWatcher;

// Loads MeCab with naist-jdic from the data folder. Null with a message in
// `error` when the dictionary or MeCab is missing (the engine then fails to
// create its voice). Latin words are looked up in the same dictionary
// (naist-jdic's Latin entries and our loanwords.dic beside it), then in
// cmudict-en-us.dict by rule, and emoji in emoji-ja.txt; without those
// files they are spelled or skipped. The user's own dictionary
// (UserDictionaryPath()) is loaded with them and followed while the reader
// lives: a changed file is used from the next call on.
class JapaneseReader {
 public:
  static std::unique_ptr<JapaneseReader> Create(std::string& error);
  ~JapaneseReader();
  JapaneseReader(const JapaneseReader&) = delete;
  JapaneseReader& operator=(const JapaneseReader&) = delete;

  // The katakana (and spaces/punctuation) that espeak-ng's "ja" voice is
  // given for `text`, as UTF-8. Never throws; any input (lone surrogates,
  // controls, 1 MiB of text) is fine. Not thread-safe: one reader per
  // thread.
  std::string Read(std::u16string_view text);

  // How `text` is said: its accent phrases, read by our rules (what is
  // said) and the accent dictionary with Open JTalk's sandhi (how).
  std::vector<AccentPhrase> AccentPhrases(std::u16string_view text);

  // HTS Engine full-context labels (Open JTalk's jpcommon format) for one
  // clause as ForEachReadingClause cuts the text: one label a phoneme,
  // with a silence at both ends; empty when there is nothing to say.
  HtsLabels FullContextLabels(std::u16string_view clause);

  // Where `text` may be cut into clauses without changing what is said
  // (ComposeReadingCuts).
  std::vector<std::uint8_t> ReadingCuts(std::u16string_view text);
  // Whether a walk over a text takes a changed user dictionary on.
  enum class DictionaryChanges {
    kFollow,  // before each window: the new words from the next clause on
    kHold,    // not: a reading under way keeps the analyser it holds
  };
  // ReadingCuts as a function, for ForEachReadingClause.
  std::function<std::vector<std::uint8_t>(std::u16string_view)> CutsOf(
      DictionaryChanges changes = DictionaryChanges::kFollow);

  // The accent phrases of `text` piece by piece, for long texts: `visit`
  // is given each piece's phrases; stops early when it returns false.
  void ForEachAccentPhrasePiece(
      std::u16string_view text,
      const std::function<bool(std::vector<AccentPhrase>&&)>& visit);

 private:
  JapaneseReader(std::unique_ptr<MecabAnalyzer> mecab,
                 std::unique_ptr<UserDictionaryWatcher> userDictionary);
  // Loads the user's dictionary anew when it changed since the last call.
  // Only the public entries call it, before they start: a new dictionary
  // replaces the analyser that a reading under way holds.
  void FollowUserDictionary();
  // ReadingCuts with the dictionaries loaded now.
  std::vector<std::uint8_t> CutsHere(std::u16string_view text);
  std::u32string EnglishWord(std::u32string_view word);
  // Our loanword and emoji lookups, for the reading rules.
  WordLookups Lookups();
  std::vector<AccentPhrase> PiecePhrases(std::u16string_view piece);

  std::unique_ptr<UserDictionaryWatcher> userDictionary_;
  std::unique_ptr<MecabAnalyzer> mecab_;
  std::unique_ptr<LoanwordDictionary> loanwords_;
  // Loaded when a word is first missing from the dictionaries.
  std::unique_ptr<EnglishPronunciations> english_;
  std::unique_ptr<EmojiNames> emoji_;
};

// Splits a text into pieces to read one after another: at sentence ends
// (。！？!? and line breaks) and, for long sentences, at clause marks (、,)
// or else at a safe boundary, so that no piece is longer than `maxUnits`
// UTF-16 units (never splitting a surrogate pair; a `maxUnits` below 2
// counts as 2). With `cuts` (ComposeReadingCuts of the same text) a piece
// ends only where the reading may be cut, unless one unit of the reading is
// longer than a piece. Pieces cover the text in order; concatenated they
// give back the text exactly. Linear time.
std::vector<std::u16string_view> SplitForReading(
    std::u16string_view text, std::size_t maxUnits = 160,
    const std::vector<std::uint8_t>* cuts = nullptr);
