#include "speech/TextCleaning.h"

#include <cstddef>

namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kMiddleDot = u'\u30FB';

}  // namespace

void CleanSpeechText(std::u16string& text) {
  // The scan over a text that shrinks is replayed over a read position and a
  // write position in the same buffer. Units before `write` are the places
  // before the scan index; the unit at `read` is the one at the scan index;
  // the text as the rule sees it is text[0, write) followed by
  // text[read, end). A removal only advances `read`, so every unit moves at
  // most once.
  const std::size_t end = text.size();
  std::size_t write = 0;
  std::size_t read = 0;
  while (read < end) {
    if (write > 0 && text[read] == kLineFeed &&
        text[write - 1] == kCarriageReturn) {
      --write;  // the CR before the index
      ++read;   // the LF at the index
      if (read == end) break;
      // The unit that the pair brings to the place before the index is not
      // looked at again.
      text[write++] = text[read++];
      if (read == end) break;
    }
    if (text[read] == kMiddleDot) {
      ++read;
      if (read == end) break;
    }
    text[write++] = text[read++];
  }
  text.resize(write);
}
