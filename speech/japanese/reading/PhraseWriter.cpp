/*
 * Builds the spoken text, its phrases parted by spaces or pause marks, and on request a list of
 * its words. Append gathers kana in phrase_, across calls, until a space or pause makes Flush move
 * it to text_. A pause waits in pending_ until the next phrase or Finish writes it.
 */
#include "speech/japanese/reading/PhraseWriter.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

#include "speech/japanese/reading/KanaRules.h"

namespace {

// The mark espeak-ng's Japanese voice pauses at, for each pause.
char32_t PauseMark(Pause pause) {
  switch (pause) {
    case Pause::Clause:
      return U'、';
    case Pause::Sentence:
      return U'。';
    case Pause::Exclamation:
      return U'！';
    case Pause::Question:
      return U'？';
    case Pause::None:
      break;
  }
  // No pause still needs a gap between phrases.
  return U' ';
}

}  // namespace

void PhraseWriter::Append(std::u32string_view kana, WordRole role,
                          std::string_view feature,
                          std::u32string_view surface) {
  bool startWord = true;
  bool pieceBefore = false;  // a word of this call already pushed
  for (char32_t c : kana) {
    if (c == U' ') {
      Flush();
      startWord = true;
      continue;
    }
    phrase_ += c;
    if (!keepWords_) continue;
    // A long mark cannot start a word, so it and the kana after it join the word before, unless a
    // pause lies between.
    if (startWord && c == U'ー' && !words_.empty() &&
        words_.back().role != WordRole::Pause &&
        words_.back().role != WordRole::Question) {
      words_.back().kana += c;
    } else if (startWord) {
      words_.push_back({std::u32string(1, c), role, std::string(feature),
                        std::u32string(surface), pieceBefore});
      pieceBefore = true;
    } else {
      words_.back().kana += c;
    }
    startWord = false;
  }
  // Cleared even for empty kana, so the flag has to be set after the month is appended.
  monthJustRead_ = false;
}

void PhraseWriter::AppendRead(std::u32string_view kana,
                              std::vector<SpokenWord> words) {
  const bool keepWords = keepWords_;
  // Keeps Append from recording its own words beside the ones given.
  keepWords_ = false;
  Append(kana);
  keepWords_ = keepWords;
  if (!keepWords_) return;
  for (SpokenWord& word : words) {
    if (word.role != WordRole::Pause && word.role != WordRole::Question) {
      words_.push_back(std::move(word));
    }
  }
}

void PhraseWriter::AddPause(Pause pause) {
  // The phrase before the pause must go out first, or the new mark would precede it.
  Flush();
  pending_ = std::max(pending_, pause);
  monthJustRead_ = false;
  if (!keepWords_ || pause == Pause::None || words_.empty()) return;
  const WordRole role =
      pause == Pause::Question ? WordRole::Question : WordRole::Pause;
  SpokenWord& last = words_.back();
  if (last.role == WordRole::Pause || last.role == WordRole::Question) {
    // Pauses in a row share one entry, and a question outranks the others.
    if (role == WordRole::Question) last.role = role;
  } else {
    words_.push_back({{}, role, {}, {}, false});
  }
}

std::string PhraseWriter::Finish() {
  Flush();
  // The mark goes into text_ itself, so call this once, at the end.
  if (pending_ != Pause::None && !text_.empty()) {
    text_ += PauseMark(pending_);
  }
  std::string utf8;
  utf8.reserve(text_.size() * 3);
  utf8::unchecked::utf32to8(text_.begin(), text_.end(),
                            std::back_inserter(utf8));
  return utf8;
}

void PhraseWriter::Flush() {
  if (phrase_.empty()) return;
  const std::u32string kana = MakeSpeakableKana(phrase_);
  phrase_.clear();
  for (const std::u32string& piece : CutLongWord(kana, kMaxSpokenWordLength)) {
    // The first piece takes the waiting mark, later pieces a space. A pause before any text is
    // dropped.
    if (!text_.empty()) text_ += PauseMark(pending_);
    pending_ = Pause::None;
    text_ += piece;
  }
}
