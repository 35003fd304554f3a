// What the stages of the text reading share while they read one text: the
// text, the phrases written so far, a number waiting for its counter, how
// the next digits are read and where the text may be cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/Counters.h"
#include "speech/japanese/reading/Morpheme.h"
#include "speech/japanese/reading/NumberReading.h"
#include "speech/japanese/reading/PhraseWriter.h"
#include "speech/japanese/reading/WordLookups.h"
#include "speech/japanese/reading/text/TextReading.h"

// How the next group of ASCII digits is read, after what came before it.
enum class DigitMode {
  kNumbers,              // as a number (123 ヒャクニジューサン)
  kAfterTelephoneGroup,  // as a number; a hyphen next goes on with the
                         // telephone number just read (090-)
  kSpelled,              // after 〒 or ISBN: digit by digit
  kAfterHyphen,          // a hyphen between numbers came last: the next
                         // number is read on its own, no cut before it
  kAfterTelephoneHyphen  // a hyphen in a telephone number came last: the
                         // next group digit by digit
};

// A number waiting for the counter that may follow it.
struct PendingNumber {
  WrittenNumber number;
  const CounterRule* counter = nullptr;  // a currency read after it
  bool joinsWord = false;                // after マイナス or プラス
};

struct TextReadingState {
  // Keeps the spoken words (writer.TakeWords) only when `keepWords`.
  TextReadingState(const MorphemeAnalyzer& givenAnalyze,
                   const WordLookups& givenLookups, bool keepWords)
      : analyze(givenAnalyze), lookups(givenLookups), writer(keepWords) {}

  // The code point at `i`, 0 past the end.
  char32_t At(std::size_t i) const { return i < text.size() ? text[i] : 0; }

  // Says `kana` as a phrase of its own.
  void AddPhrase(std::u32string_view kana);

  // Reads the waiting number without a counter after it.
  void EmitPending();
  // Reads `number` with `counter` (a phrase of its own unless it
  // `joinsWord`), noting a month for the day after it.
  void EmitNumber(const WrittenNumber& number, const CounterRule* counter,
                  bool joinsWord);
  // A number and its counter: the numeral and the counter are two spoken
  // words, cut where the counter's sound change starts (サン|ボン, イ|ッポン),
  // so that the counter's accent rule applies; a reading that changes from
  // its first kana and does not end in the counter's kana (ツイタチ) is one
  // word.
  void AppendNumber(const WrittenNumber& number, const CounterRule* counter,
                    bool afterMonth = false);
  // The dictionary's features for a counter, as it has them after a
  // numeral (三本: 本 名詞,接尾,助数詞 with its chain rule), or empty.
  const std::string& CounterFeature(const CounterRule& counter);

  // The next digits are read one by one (after 〒 or ISBN), unless a
  // hyphen already joins them to the group before.
  void SpellNextDigits();
  // Whatever comes now ends the spelling of digits that SpellNextDigits
  // asked for.
  void StopSpellingDigits();
  // A hyphen between digits was read: the next group goes on from the one
  // before.
  void JoinNextDigits();

  // Notes a cut at `i`, when nothing read so far waits for what follows
  // and nothing after `i` is read by what comes before it.
  void MarkCut(std::size_t i, ReadingCut quality);
  // The silent rest of a web address, from `begin` to `end`.
  void MarkSilentText(std::size_t begin, std::size_t end);
  // Cuts between the code points from `begin` to `end`, keeping `keep` of
  // them on each side: a run read one by one that long reads the same in
  // two pieces.
  void MarkCutsInLongUnit(std::size_t begin, std::size_t end, std::size_t keep);

  const MorphemeAnalyzer& analyze;
  const WordLookups& lookups;
  std::u32string text;  // folded for reading
  PhraseWriter writer;
  std::optional<PendingNumber> pending;
  DigitMode digits = DigitMode::kNumbers;
  std::map<std::u32string, std::string> counterFeatures;
  // The last name said for text that cannot be read, and where that text
  // ended.
  std::u32string_view lastName;
  std::size_t lastNameEnd = 0;
  // Where the text may be cut, by code point; null unless asked for.
  std::vector<std::uint8_t>* cuts = nullptr;
};
