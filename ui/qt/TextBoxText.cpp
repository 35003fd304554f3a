#include "ui/qt/TextBoxText.h"

std::u16string TextBoxTextFromDocument(std::u16string_view raw) {
  std::u16string text;
  text.reserve(raw.size());
  for (const char16_t unit : raw) {
    if (unit == u'\u2029' || unit == u'\u2028' || unit == u'\n') {
      text += u"\r\n";
    } else {
      text.push_back(unit);
    }
  }
  return text;
}

std::u16string DocumentTextFromTextBoxText(std::u16string_view text) {
  std::u16string document;
  document.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      continue;  // the LF that follows makes the break
    }
    document.push_back(text[i]);
  }
  return document;
}
