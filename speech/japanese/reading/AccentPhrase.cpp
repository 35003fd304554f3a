/*
 * Splits the katakana of accent phrases into morae and writes them with pitch marks. The nucleus
 * check and the notation both count positions in the list PhraseMorae returns, so a change to what
 * makes a mora also moves the fall of pitch. The writer does not call SettleNucleus; it marks the
 * nucleus as it finds it.
 */
#include "speech/japanese/reading/AccentPhrase.h"

#include <utf8.h>

#include <string_view>

namespace {

// The code point of `text` at `it` as text, moving `it` past it; a byte
// that starts no valid sequence is a code point of its own.
std::string_view NextCodePoint(std::string_view text,
                               std::string_view::const_iterator& it) {
  const auto start = it;
  try {
    utf8::next(it, text.end());
  } catch (const utf8::exception&) {
    // Counted from start, so the loop in PhraseMorae moves on by a byte even on broken text.
    it = start + 1;
  }
  return text.substr(static_cast<std::size_t>(start - text.begin()),
                     static_cast<std::size_t>(it - start));
}

bool JoinsMoraBefore(std::string_view c) {
  static constexpr std::string_view kSmall[] = {"ャ", "ュ", "ョ", "ァ", "ィ",
                                                "ゥ", "ェ", "ォ", "ヮ"};
  for (std::string_view small : kSmall) {
    if (c == small) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> PhraseMorae(const AccentPhrase& phrase) {
  std::vector<std::string> morae;
  for (const AccentWord& word : phrase.words) {
    const std::string_view text = word.pronunciation;
    for (auto it = text.begin(); it != text.end();) {
      const std::string_view c = NextCodePoint(text, it);
      if (c == "’") continue;
      // The list runs on across words, so a small kana that opens a word joins the last mora of
      // the word before; at the start of a phrase it stands alone.
      if (JoinsMoraBefore(c) && !morae.empty()) {
        morae.back() += c;
      } else {
        morae.emplace_back(c);
      }
    }
  }
  return morae;
}

void SettleNucleus(AccentPhrase& phrase) {
  const std::vector<std::string> morae = PhraseMorae(phrase);
  const int count = static_cast<int>(morae.size());
  if (phrase.nucleus < 0 || phrase.nucleus > count) phrase.nucleus = 0;
  // May step back more than once: in コーン a nucleus of 3 moves past ン and ー to 1. Position 1 is
  // kept whatever its mora.
  while (phrase.nucleus > 1) {
    const std::string& mora =
        morae[static_cast<std::size_t>(phrase.nucleus - 1)];
    if (mora != "ン" && mora != "ッ" && mora != "ー") break;
    --phrase.nucleus;
  }
}

std::string ProsodyNotationWriter::Add(
    const std::vector<AccentPhrase>& phrases) {
  std::string notation;
  for (const AccentPhrase& phrase : phrases) {
    // The mark depends on the phrase before, even one from an earlier Add, so a pause after the
    // very last phrase leaves no mark.
    notation += !any_ ? "^" : (pauseAfter_ ? "_" : "#");
    const std::vector<std::string> morae = PhraseMorae(phrase);
    for (std::size_t m = 0; m < morae.size(); ++m) {
      notation += morae[m];
      const int position = static_cast<int>(m) + 1;
      // Tested before the rise: for ハシ, nucleus 1 gives ハ]シ, 2 gives ハ[シ] and 0 gives ハ[シ.
      if (position == phrase.nucleus) {
        notation += ']';
      } else if (position == 1 && m + 1 < morae.size()) {
        notation += '[';
      }
    }
    any_ = true;
    pauseAfter_ = phrase.pauseAfter;
    question_ = phrase.question;
  }
  return notation;
}

// Only the last phrase added decides between the marks; a question earlier in the text has no
// effect.
std::string ProsodyNotationWriter::Finish() const {
  if (!any_) return {};
  return question_ ? "?" : "$";
}

std::string ProsodyNotation(const std::vector<AccentPhrase>& phrases) {
  ProsodyNotationWriter writer;
  std::string notation = writer.Add(phrases);
  return notation + writer.Finish();
}
