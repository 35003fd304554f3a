// How a text is said: accent phrases, each a run of morae with at most one
// fall of pitch (Tokyo accent), and the pauses between them. Made by the
// reading step from what it reads; the HTS voices' labels are made from
// them, and talvoro-say --prosody writes them in the standard notation.
#pragma once

#include <string>
#include <vector>

// One word of an accent phrase, as the labels need it.
struct AccentWord {
  // Katakana as said, UTF-8: ー for a long vowel, ’ after a mora whose
  // vowel is devoiced (キ’タ).
  std::string pronunciation;
  // The dictionary's part of speech ("名詞,固有名詞,地域,一般") and
  // conjugation type and form ("*" when there is none).
  std::string partOfSpeech = "名詞,一般,*,*";
  std::string conjugationType = "*";
  std::string conjugationForm = "*";
};

struct AccentPhrase {
  std::vector<AccentWord> words;
  // The mora after which the pitch falls, counted from 1; 0 when it does
  // not fall within the phrase (heiban).
  int nucleus = 0;
  bool pauseAfter = false;  // a pause follows (、 。 and the like)
  bool question = false;    // the phrase ends a question: pitch rises
};

// The morae of a phrase in order, katakana, without the devoicing mark: a
// small ャュョァィゥェォヮ belongs to the mora before it; ッ, ン and ー are
// morae of their own.
std::vector<std::string> PhraseMorae(const AccentPhrase& phrase);

// Keeps the nucleus where Tokyo speech can have it: within the phrase
// (else heiban), and not on a mora that cannot carry it (ン, ッ, ー): there
// it falls on the mora before (サン|ボン with the fall after ン is サ]ンボン).
void SettleNucleus(AccentPhrase& phrase);

// The phrases of one utterance in the notation `^ミ[ズヲ#マ[レ]ーシアカラ$`:
// `^` at the start, `$` at the end (`?` for a question), `#` between accent
// phrases, `_` at a pause, `[` where the pitch rises (after the first mora
// unless the nucleus is there), `]` after the nucleus mora. Empty for no
// phrases.
std::string ProsodyNotation(const std::vector<AccentPhrase>& phrases);

// The same notation written piece by piece, for a text too long to hold
// all its phrases at once: Add each piece's phrases in order, then Finish.
class ProsodyNotationWriter {
 public:
  // The notation of `phrases` as it continues what was added before.
  std::string Add(const std::vector<AccentPhrase>& phrases);
  // The end mark (`$` or `?`), or empty when no phrase was added.
  std::string Finish() const;

 private:
  bool any_ = false;
  bool pauseAfter_ = false;
  bool question_ = false;
};
