// The cleaning rule written out literally, one removal at a time, as the
// reference that the linear CleanSpeechText is checked against. Quadratic:
// every removal moves the rest of the text.
#pragma once

#include <cstddef>
#include <string>

inline void CleanSpeechTextLiterally(std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i >= 1 && text[i] == u'\n' && text[i - 1] == u'\r') {
      text.erase(i - 1, 2);
    }
    if (i < text.size() && text[i] == u'\u30FB') {
      text.erase(i, 1);
    }
  }
}
