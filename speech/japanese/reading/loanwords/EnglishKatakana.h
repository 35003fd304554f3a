// English words that no dictionary of ours knows, in katakana by rule from
// their English pronunciation (the CMU pronouncing dictionary's phonemes):
// python P AY1 TH AA0 N パイソン. Rules get about half of such words the way
// Japanese writes them; they come after every dictionary.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Katakana for ARPAbet phonemes ("G IH1 T HH AH2 B"), stress marks allowed.
// `spelling` is the word as written: it decides between readings the
// phonemes share (AA is オ in "python", ア in "father"). Empty when a
// phoneme is not ARPAbet.
std::u32string KatakanaFromPhonemes(std::string_view phonemes,
                                    std::string_view spelling);

// The CMU pronouncing dictionary, one "word PH PH ..." line per entry,
// alternatives as "word(2)", kept as the file's text with an index.
class EnglishPronunciations {
 public:
  // From the text of CMUdict's file ("WORD  PH O N EH M Z" lines); empty
  // (every lookup misses) for no text.
  explicit EnglishPronunciations(std::string text);

  // The first pronunciation of `word` (ASCII, any case), or empty.
  std::string_view Phonemes(std::string_view word) const;

  bool Empty() const { return lines_.empty(); }

 private:
  std::string text_;
  std::vector<std::string_view> lines_;  // sorted by word
};
