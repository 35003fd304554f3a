#include "speech/japanese/reading/loanwords/LatinWords.h"
#include "speech/japanese/reading/text/TextStages.h"
#include "speech/japanese/reading/web/WebAddresses.h"

std::size_t ReadWebAddressText(TextReadingState& state, std::size_t i) {
  const WebAddressReading address =
      ReadWebAddress(std::u32string_view(state.text).substr(i),
                     [&state](std::u32string_view word) {
                       return ReadLatinWord(word, state.lookups.latin);
                     });
  if (!address.length) return 0;
  state.MarkSilentText(i + address.spokenLength, i + address.length);
  state.EmitPending();
  // Each of its words (エグザンプル, ドット, シー オー) is said as a phrase
  // of its own, not as one compound of the whole address.
  for (const std::u32string& word : address.words) state.AddPhrase(word);
  return i + address.length;
}
