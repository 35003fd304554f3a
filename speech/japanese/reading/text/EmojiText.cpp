/*
 * Reads an emoji, together with any repeats of the same name after it, by passing the emoji's name
 * through the folded-text reader in a second state and adding the resulting kana and words to the
 * caller's writer as a phrase of its own.
 */
#include <utf8.h>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/text/TextStages.h"

std::size_t ReadEmoji(TextReadingState& state, std::size_t i) {
  const std::u32string_view rest = std::u32string_view(state.text).substr(i);
  const EmojiNames::Match match = state.lookups.emoji->Find(rest);
  if (!match.length) return 0;
  std::size_t end = i + match.length;
  while (end < state.text.size()) {
    // next steps over joiners and skin tones, but end moves only once another emoji of the same
    // name is found behind them.
    std::size_t next = end;
    while (next < state.text.size() && (state.text[next] == kZeroWidthJoiner ||
                                        IsSkinTone(state.text[next]))) {
      ++next;
    }
    const EmojiNames::Match again =
        state.lookups.emoji->Find(std::u32string_view(state.text).substr(next));
    if (!again.length || again.name != match.name) break;
    end = next + again.length;
  }
  state.EmitPending();
  // The name is Japanese text: read it as any other, emoji left out.
  WordLookups nameLookups = state.lookups;
  // Only the copy is changed, so the caller goes on finding emoji.
  nameLookups.emoji = nullptr;
  TextReadingState nameState(state.analyze, nameLookups, true);
  const std::string name =
      ReadFoldedText(nameState, std::u32string(match.name));
  const std::u32string kana = utf8::utf8to32(name);
  state.writer.StartPhrase();
  state.writer.AppendRead(kana, nameState.writer.TakeWords());
  state.writer.StartPhrase();
  return end;
}
