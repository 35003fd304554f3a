#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

// Says `name` for the text from `begin` to `end`, unless the same name
// was said for the text right before (with only spaces between).
void SayName(TextReadingState& state, std::u32string_view name,
             std::size_t begin, std::size_t end) {
  std::size_t back = begin;
  while (back > state.lastNameEnd && state.text[back - 1] == U' ') --back;
  if (!(name == state.lastName && back == state.lastNameEnd))
    state.AddPhrase(name);
  state.lastName = name;
  state.lastNameEnd = end;
}

}  // namespace

// Kana and kanji are answered at once.
bool IsForeignLetter(char32_t c) {
  if (c < 0x370 || (c >= 0x3040 && c <= 0x30FF) ||
      (c >= 0x4E00 && c <= 0x9FFF)) {
    return false;
  }
  return ClassOf(c) == CharacterClass::Letter && !IsReadableScript(c);
}

// The run takes in the marks, spaces and signs between its words.
std::size_t ReadForeignScript(TextReadingState& state, std::size_t i) {
  state.EmitPending();
  const std::u32string_view name = ScriptName(state.text[i]);
  std::size_t end = i + 1;
  std::size_t next = end;  // past spaces and signs that may follow
  while (next < state.text.size()) {
    const char32_t c = state.text[next];
    if ((IsForeignLetter(c) && ScriptName(c) == name) ||
        (c >= 0x300 && IsCombiningMark(c))) {
      end = ++next;
    } else if (c == U' ' || ClassOf(c) == CharacterClass::Punctuation) {
      ++next;
    } else {
      break;
    }
    if (c == U'\n' ||
        PunctuationPause(c).value_or(Pause::None) != Pause::None) {
      break;
    }
  }
  SayName(state, name, i, end);
  return end;
}

// Punctuation stays silent.
void NameUnread(TextReadingState& state, std::u32string_view surface,
                std::size_t begin) {
  for (std::size_t k = 0; k < surface.size(); ++k) {
    const std::u32string_view name = UnreadableName(surface[k]);
    if (name.empty()) {
      state.writer.StartPhrase();
      continue;
    }
    SayName(state, name, begin + k, begin + k + 1);
  }
}
