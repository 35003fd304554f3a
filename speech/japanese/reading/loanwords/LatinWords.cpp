#include "speech/japanese/reading/loanwords/LatinWords.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "speech/japanese/reading/LatinSpelling.h"
#include "speech/japanese/reading/loanwords/Romaji.h"

namespace {

constexpr std::size_t kLongestWord = kLongestReadLatinWord;

bool IsUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsLower(char32_t c) { return c >= U'a' && c <= U'z'; }

bool AllUpper(std::u32string_view word) {
  for (char32_t c : word) {
    if (!IsUpper(c)) return false;
  }
  return !word.empty();
}

std::u32string Lower(std::u32string_view word) {
  std::u32string out(word);
  for (char32_t& c : out) {
    if (IsUpper(c)) c += U'a' - U'A';
  }
  return out;
}

std::u32string Capitalised(std::u32string_view word) {
  std::u32string out = Lower(word);
  if (!out.empty() && IsLower(out[0])) out[0] -= U'a' - U'A';
  return out;
}

// Letter names as the dictionaries spell them, in our spelling: both
// read エヌエイチケイ and エヌエイチケー as the same three letters.
std::u32string CommonLetterSpelling(std::u32string_view kana) {
  std::u32string out;
  for (std::size_t i = 0; i < kana.size(); ++i) {
    const char32_t c = kana[i];
    if (c == U' ') continue;
    const char32_t next = i + 1 < kana.size() ? kana[i + 1] : 0;
    const char32_t after = i + 2 < kana.size() ? kana[i + 2] : 0;
    out += c;
    // ケイ ジェイ エイ (but エイチ) → ケー ジェー エー
    if ((c == U'ケ' || c == U'ェ' || c == U'エ') && next == U'イ' &&
        after != U'チ') {
      out += U'ー';
      ++i;
    }
  }
  return out;
}

// Field 8 of naist-jdic's features, the pronunciation.
std::string_view PronunciationField(std::string_view feature) {
  std::size_t start = 0;
  for (int field = 0; field < 8; ++field) {
    start = feature.find(',', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  return feature.substr(start, feature.find(',', start) - start);
}

// An entry's features as a part of a compound noun: a common noun (ｉ is
// a sign, Ｄｅｅｐ an adjectival noun) that joins the parts around it, with
// the entry's accent.
std::string AsCompoundPart(std::string_view feature) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= feature.size()) {
    const std::size_t comma =
        std::min(feature.find(',', start), feature.size());
    fields.push_back(feature.substr(start, comma - start));
    start = comma + 1;
  }
  if (fields.size() < 11) return {};
  std::string part = "名詞,一般,*,*,*,*";
  for (std::size_t f = 6; f < 10; ++f) {
    part += ',';
    part += fields[f];
  }
  const std::string_view chain = fields[10];
  const bool nounChain = chain.size() == 2 && chain[0] == 'C';
  part += ',';
  part += nounChain ? chain : "C1";
  return part;
}

std::u32string Join(const std::vector<std::u32string>& parts) {
  std::u32string out;
  for (const std::u32string& part : parts) {
    if (part.empty()) continue;
    // A part starting with a vowel is a word of its own, as between
    // letter names.
    static constexpr std::u32string_view kVowels = U"アイウエオ";
    if (!out.empty() && kVowels.find(part[0]) != kVowels.npos) out += U' ';
    out += part;
  }
  return out;
}

class WordReader {
 public:
  explicit WordReader(const LatinWordSources& sources) : sources_(sources) {}

  std::u32string Read(std::u32string_view word) {
    // A letter alone is its name (the dictionary has ｋ as ケイ). No word
    // is as long as kLongestWord; looking such a run up would take time
    // that grows with the square of its length.
    if (word.size() == 1 || word.size() > kLongestWord) return SpellLatin(word);
    if (std::u32string known = Dictionary(word); !known.empty()) return known;
    // don't, it's: English has the whole word.
    if (word.find(U'\'') != word.npos && sources_.english) {
      if (std::u32string english = sources_.english(word); !english.empty()) {
        return english;
      }
    }
    // Hyphens, dots and apostrophes.
    std::vector<std::u32string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= word.size(); ++i) {
      if (i == word.size() || !IsLatinLetter(word[i])) {
        if (i > start) parts.push_back(ReadPart(word.substr(start, i - start)));
        start = i + 1;
      }
    }
    return Join(parts);
  }

 private:
  // The dictionaries' reading of `word` in any of its usual cases.
  std::u32string Dictionary(std::u32string_view word) {
    if (!sources_.dictionary) return {};
    std::u32string kana = sources_.dictionary(word);
    if (kana.empty() && !AllUpper(word)) {
      // An all-capital word in lower case is often another word (SWIFT,
      // APP are acronyms in the dictionary, swift and app are not).
      if (const std::u32string lower = Lower(word); lower != word) {
        kana = sources_.dictionary(lower);
      }
    }
    if (kana.empty()) {
      if (const std::u32string capital = Capitalised(word); capital != word) {
        kana = sources_.dictionary(capital);
      }
    }
    if (kana.empty() && AllUpper(word) && word.size() > 1) {
      kana = sources_.dictionary(Lower(word));
    }
    if (!kana.empty() && AllUpper(word)) {
      const std::u32string spelled = SpellLatin(word);
      if (CommonLetterSpelling(kana) == CommonLetterSpelling(spelled)) {
        return spelled;
      }
    }
    return kana;
  }

  // A part between hyphens or dots: whole, else split where the case
  // changes.
  std::u32string ReadPart(std::u32string_view part) {
    if (std::u32string known = Dictionary(part); !known.empty()) return known;
    std::vector<std::u32string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 1; i < part.size(); ++i) {
      const bool lowerToUpper = IsLower(part[i - 1]) && IsUpper(part[i]);
      // HTMLParser: the last capital starts the next word.
      const bool capitalsToWord = IsUpper(part[i - 1]) && IsUpper(part[i]) &&
                                  i + 1 < part.size() && IsLower(part[i + 1]);
      if (lowerToUpper || capitalsToWord) {
        pieces.push_back(part.substr(start, i - start));
        start = i;
      }
    }
    pieces.push_back(part.substr(start));
    if (pieces.size() == 1) return ReadPiece(part, false);
    std::vector<std::u32string> read;
    for (std::u32string_view piece : pieces) {
      read.push_back(ReadPiece(piece, true));
    }
    return Join(read);
  }

  // One piece of a single case pattern (Hub, HTML, python).
  std::u32string ReadPiece(std::u32string_view piece, bool lookUp) {
    if (lookUp) {
      if (std::u32string known = Dictionary(piece); !known.empty()) {
        return known;
      }
    }
    // One letter, or capitals nobody knows: an acronym.
    if (piece.size() == 1 || (AllUpper(piece) && piece.size() <= 3)) {
      return SpellLatin(piece);
    }
    if (sources_.english) {
      if (std::u32string english = sources_.english(piece); !english.empty()) {
        return english;
      }
    }
    if (std::u32string romaji = KatakanaFromRomaji(piece); !romaji.empty()) {
      return romaji;
    }
    if (std::u32string compound = TwoWords(piece); !compound.empty()) {
      return compound;
    }
    return SpellLatin(piece);
  }

  // hostname = host + name, bugfix = bug + fix: a word nobody knows that
  // is two words somebody knows, each of at least three letters.
  std::u32string TwoWords(std::u32string_view word) {
    constexpr std::size_t kShortest = 3;
    constexpr std::size_t kLongest = 20;  // longer are names or garbage
    if (word.size() < 2 * kShortest || word.size() > kLongest) return {};
    for (std::size_t cut = kShortest; cut + kShortest <= word.size(); ++cut) {
      const std::u32string first = Known(word.substr(0, cut));
      if (first.empty()) continue;
      const std::u32string second = Known(word.substr(cut));
      if (!second.empty()) return Join({first, second});
    }
    return {};
  }

  // A word the dictionaries or the English rules read, else empty.
  std::u32string Known(std::u32string_view word) {
    if (std::u32string known = Dictionary(word); !known.empty()) return known;
    return sources_.english ? sources_.english(word) : std::u32string();
  }

  const LatinWordSources& sources_;
};

}  // namespace

bool IsLatinLetter(char32_t c) { return IsUpper(c) || IsLower(c); }

std::u32string ReadLatinWord(std::u32string_view word,
                             const LatinWordSources& sources) {
  return WordReader(sources).Read(word);
}

namespace {

// The features of the entry `word` was read as `kana` from, whatever its
// part of speech.
std::string EntryFeature(std::u32string_view word, std::u32string_view kana,
                         const LatinWordSources& sources) {
  if (!sources.feature || kana.empty() || word.size() > kLongestWord) return {};
  const std::u32string said = CommonLetterSpelling(kana);
  for (const std::u32string& form :
       {std::u32string(word), Lower(word), Capitalised(word)}) {
    std::string feature = sources.feature(form);
    const std::string_view pronunciation = PronunciationField(feature);
    if (pronunciation.empty() ||
        !utf8::is_valid(pronunciation.begin(), pronunciation.end())) {
      continue;
    }
    std::u32string entry;
    utf8::unchecked::utf8to32(pronunciation.begin(), pronunciation.end(),
                              std::back_inserter(entry));
    // NHK: エヌエイチケイ in the dictionary, エヌエイチケー as we say it.
    if (CommonLetterSpelling(entry) == said) return feature;
  }
  return {};
}

}  // namespace

std::string LatinWordFeature(std::u32string_view word, std::u32string_view kana,
                             const LatinWordSources& sources) {
  // A letter is a sign in the dictionary (ｘ 記号,アルファベット), after
  // which Open JTalk would leave a particle a phrase of its own.
  std::string feature = EntryFeature(word, kana, sources);
  return feature.starts_with("名詞,") ? feature : std::string();
}

std::vector<LatinWordPart> LatinWordParts(std::u32string_view word,
                                          std::u32string_view kana,
                                          const LatinWordSources& sources) {
  if (word.size() > kLongestWord) return {};
  std::vector<std::u32string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= word.size(); ++i) {
    const bool separator = i == word.size() || !IsLatinLetter(word[i]);
    const bool caseChange = i > start && i < word.size() &&
                            ((IsLower(word[i - 1]) && IsUpper(word[i])) ||
                             (IsUpper(word[i - 1]) && IsUpper(word[i]) &&
                              i + 1 < word.size() && IsLower(word[i + 1])));
    if ((separator || caseChange) && i > start) {
      pieces.push_back(word.substr(start, i - start));
      start = i;
    }
    if (separator) start = i + 1;
  }
  if (pieces.size() < 2) return {};
  std::vector<LatinWordPart> parts;
  std::u32string said;
  bool anyEntry = false;
  for (std::u32string_view piece : pieces) {
    const std::u32string pieceKana = ReadLatinWord(piece, sources);
    LatinWordPart part{
        pieceKana, AsCompoundPart(LatinWordFeature(piece, pieceKana, sources))};
    std::erase(part.kana, U' ');
    said += part.kana;
    anyEntry = anyEntry || !part.feature.empty();
    parts.push_back(std::move(part));
  }
  // Only where the parts make up the reading (a part read whole, as
  // Wi-Fi, or two words found inside one, as hostname, do not).
  std::u32string whole(kana);
  std::erase(whole, U' ');
  if (!anyEntry || said != whole) return {};
  return parts;
}
