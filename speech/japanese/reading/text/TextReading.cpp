/*
 * Turns a whole text into its reading by walking the folded code points from left to right. At
 * each place one stage reads what it recognises into the shared state and returns where the next
 * begins, until the text runs out. The public functions each build a fresh state, fold the text
 * and run this same loop; they differ in what they take from it: the kana, the spoken words or the
 * cut places.
 */
#include "speech/japanese/reading/text/TextReading.h"

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/TextFolding.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/text/TextReadingState.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

// Reads what starts at `i`, by the first stage that reads it, and returns
// where the next thing starts. The order matters: an address before its
// digits and letters, a decoration mark before the emoji it also is,
// emoji before the ASCII signs of keycaps, a currency before its sign.
std::size_t Step(TextReadingState& state, std::size_t i) {
  const char32_t c = state.text[i];
  // Asked only at the start of an alphanumeric run: once a stage stops inside one, as between 3
  // and a in 3a, no address is sought there.
  if (IsAsciiAlnum(c) && !IsAsciiAlnum(i > 0 ? state.text[i - 1] : 0)) {
    if (const std::size_t end = ReadWebAddressText(state, i)) return end;
  }
  if (IsAsciiDigit(c)) return ReadDigits(state, i);
  if (IsAsciiLetter(c)) return ReadLatinText(state, i);
  if (c == U'〒') return ReadPostalMark(state, i);
  // Skipped without writing out a waiting number, which can still meet its counter.
  if (c == kZeroWidthJoiner || IsSkinTone(c)) {
    return i + 1;  // left of an emoji
  }
  if (IsDecorationMark(c)) {
    state.EmitPending();
    state.writer.StartPhrase();
    return i + 1;
  }
  if (state.lookups.emoji && MayStartEmoji(c)) {
    if (const std::size_t end = ReadEmoji(state, i)) return end;
  }
  if (const CounterRule* currency = CurrencyCounter(c);
      currency && IsAsciiDigit(state.At(i + 1))) {
    // A number still waiting belongs before this amount, so it is written first.
    state.EmitPending();
    return ReadDigits(state, i + 1, currency);
  }
  if (const std::size_t end = ReadListedTimeUnit(state, i)) return end;
  if (const std::size_t end = ReadSign(state, i)) return end;
  if (IsForeignLetter(c)) return ReadForeignScript(state, i);
  // The last resort, whose result is not tested for 0: it has to move past `i`, or the loop in
  // ReadFoldedText would not end.
  return ReadJapaneseRun(state, i);
}

}  // namespace

std::string ReadFoldedText(TextReadingState& state, std::u32string text) {
  state.text = std::move(text);
  std::size_t i = 0;
  while (i < state.text.size()) {
    i = Step(state, i);
    state.MarkCut(i, kCutBetweenPhrases);
  }
  // A number that ends the text is still waiting for a counter here and would otherwise go unsaid.
  state.EmitPending();
  return state.writer.Finish();
}

std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze) {
  return ComposeReading(text, analyze, WordLookups{});
}

std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze,
                           const WordLookups& lookups) {
  TextReadingState state(analyze, lookups, false);
  return ReadFoldedText(state, FoldForReading(text));
}

std::vector<SpokenWord> ComposeSpokenWords(std::u16string_view text,
                                           const MorphemeAnalyzer& analyze,
                                           const WordLookups& lookups) {
  TextReadingState state(analyze, lookups, true);
  ReadFoldedText(state, FoldForReading(text));
  return state.writer.TakeWords();
}

std::vector<std::uint8_t> ComposeReadingCuts(std::u16string_view text,
                                             const MorphemeAnalyzer& analyze,
                                             const WordLookups& lookups) {
  TextReadingState state(analyze, lookups, false);
  std::vector<std::uint32_t> sources;
  std::u32string folded = FoldForReading(text, &sources);
  std::vector<std::uint8_t> cuts(folded.size() + 1, kNoCut);
  state.cuts = &cuts;
  ReadFoldedText(state, std::move(folded));
  std::vector<std::uint8_t> cutsInText(text.size() + 1, kNoCut);
  for (std::size_t j = 1; j < sources.size(); ++j) {
    // Code points folded from one source position share its number, and only the place before the
    // first counts: with sources 0, 0, 1, cuts[1] is dropped and cuts[2] goes to position 1.
    if (sources[j] != sources[j - 1]) cutsInText[sources[j]] = cuts[j];
  }
  // Empty text has one position, which is both front and back.
  cutsInText.front() = kCutBetweenPhrases;
  cutsInText.back() = kCutBetweenPhrases;
  return cutsInText;
}
