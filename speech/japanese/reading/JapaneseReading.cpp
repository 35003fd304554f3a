/*
 * Reads text as katakana or as accent phrases by giving the Compose functions a MeCab callback and
 * a set of lookup callbacks that reach back into the reader. Read, ReadingCuts and
 * ForEachAccentPhrasePiece first take on a changed user dictionary, then keep one analyser to the
 * end of the call, since their callbacks refer to it directly. Text above kPieceUnits goes through
 * ForEachReadingClause and is worked off piece by piece. The loanword lookup borrows the
 * analyser's model, so the two are always replaced together.
 */
#include "speech/japanese/reading/JapaneseReading.h"

#include <iostream>
#include <optional>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/reading/MecabAnalyzer.h"
#include "speech/japanese/reading/ReadingClauses.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/loanwords/EnglishKatakana.h"
#include "speech/japanese/reading/loanwords/LoanwordDictionary.h"
#include "speech/japanese/reading/openjtalk/NjdAccent.h"
#include "speech/japanese/reading/openjtalk/NjdWordLines.h"
#include "speech/japanese/reading/text/TextReading.h"
#include "speech/japanese/reading/userdict/UserDictionaryPath.h"
#include "speech/japanese/reading/userdict/UserDictionaryWatcher.h"

namespace {

// Long texts are read piece by piece, so that MeCab's lattice stays small.
constexpr std::size_t kPieceUnits = 4096;

}  // namespace

JapaneseReader::JapaneseReader(
    std::unique_ptr<MecabAnalyzer> mecab,
    std::unique_ptr<UserDictionaryWatcher> userDictionary)
    : userDictionary_(std::move(userDictionary)), mecab_(std::move(mecab)) {
  // The analyser's own model, which holds loanwords.dic beside naist-jdic:
  // one copy of the dictionary in memory.
  loanwords_ = LoanwordDictionary::Create(mecab_->Model());
  const std::optional<std::string> emoji =
      ReadOwnDataFile("emoji-ja.txt", "emoji are not read");
  // Without the file an empty table stands in, so emoji_ is set for the reader's whole life and
  // Lookups() can pass it on unchecked.
  emoji_ = std::make_unique<EmojiNames>(emoji ? EmojiNames::Parse(*emoji)
                                              : EmojiNames());
}

// Defined here because the header only forward-declares the member types, and unique_ptr needs
// them complete to delete them. Members are destroyed in reverse order of declaration, so
// loanwords_ goes before the mecab_ whose model it uses.
JapaneseReader::~JapaneseReader() = default;

// Tries the analyser with the user's compiled dictionary, then with a freshly compiled one, then
// with none. Every attempt gets the same `error`, so success is told by the returned pointer, not
// by an empty message.
std::unique_ptr<JapaneseReader> JapaneseReader::Create(std::string& error) {
  auto userDictionary = std::make_unique<UserDictionaryWatcher>(
      UserDictionaryPath(), UserDictionaryCacheFolder(),
      [](const std::string& message) {
        std::cerr << "talvoro: " << message << '\n';
      });
  // Has to come before the first Compiled(), which names the file the analyser loads.
  userDictionary->Update();
  std::unique_ptr<MecabAnalyzer> mecab =
      MecabAnalyzer::Create(error, userDictionary->Compiled());
  // With nothing compiled the failure lies with the built-in dictionaries, and another attempt
  // would load the same ones.
  if (!mecab && !userDictionary->Compiled().empty()) {
    // A damaged compiled file: compiled again, else the built-in
    // dictionaries alone.
    userDictionary->Discard();
    userDictionary->Update();
    mecab = MecabAnalyzer::Create(error, userDictionary->Compiled());
    if (!mecab) mecab = MecabAnalyzer::Create(error);
  }
  if (!mecab) return nullptr;
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<JapaneseReader>(
      new JapaneseReader(std::move(mecab), std::move(userDictionary)));
}

// Builds the new analyser and its loanword lookup beside the old pair and swaps them in last, so a
// failed load leaves the reader working as before. english_ and emoji_ do not depend on the model
// and stay.
void JapaneseReader::FollowUserDictionary() {
  if (!userDictionary_->Poll()) return;
  std::string error;
  std::unique_ptr<MecabAnalyzer> mecab =
      MecabAnalyzer::Create(error, userDictionary_->Compiled());
  if (!mecab && !userDictionary_->Compiled().empty()) {
    // A damaged compiled file: the built-in dictionaries until it is
    // compiled again.
    userDictionary_->Discard();
    mecab = MecabAnalyzer::Create(error);
  }
  if (!mecab) return;  // keeps the dictionaries it has
  std::unique_ptr<LoanwordDictionary> loanwords =
      LoanwordDictionary::Create(mecab->Model());
  loanwords_ = std::move(loanwords);  // before the model it looks in
  mecab_ = std::move(mecab);
}

std::u32string JapaneseReader::EnglishWord(std::u32string_view word) {
  // A missing file leaves an empty table in english_, so the read is tried once and not again for
  // each unknown word.
  if (!english_) {
    english_ = std::make_unique<EnglishPronunciations>(
        ReadOwnDataFile("cmudict-en-us.dict",
                        "English words no other dictionary lists are spelled")
            .value_or(""));
  }
  // The cast keeps only the low byte, so U+0141 would turn into "A": callers must pass nothing but
  // ASCII.
  std::string ascii;  // ASCII letters only
  for (char32_t c : word) ascii += static_cast<char>(c);
  const std::string_view phonemes = english_->Phonemes(ascii);
  if (phonemes.empty()) return {};
  return KatakanaFromPhonemes(phonemes, ascii);
}

// The callbacks capture `this` and the emoji table is a bare pointer, so the result must not
// outlive the reader. loanwords_ is looked at when a callback runs, not when it is made.
WordLookups JapaneseReader::Lookups() {
  WordLookups lookups;
  if (loanwords_) {
    lookups.latin.dictionary = [this](std::u32string_view word) {
      return loanwords_->Lookup(word).kana;
    };
    lookups.latin.feature = [this](std::u32string_view word) {
      return loanwords_->Lookup(word).feature;
    };
  }
  lookups.latin.english = [this](std::u32string_view word) {
    return EnglishWord(word);
  };
  lookups.emoji = emoji_.get();
  return lookups;
}

std::string JapaneseReader::Read(std::u16string_view text) {
  FollowUserDictionary();
  MecabAnalyzer& mecab = *mecab_;
  const MorphemeAnalyzer analyze = [&mecab](std::u32string_view run) {
    return mecab.Analyze(run);
  };
  const WordLookups lookups = Lookups();
  if (text.size() <= kPieceUnits) return ComposeReading(text, analyze, lookups);
  std::string reading;
  // kHold matters here: `analyze` refers to *mecab_, and following the dictionary in mid-walk
  // could destroy that analyser.
  ForEachReadingClause(
      text, CutsOf(DictionaryChanges::kHold),
      [&](std::u16string_view piece) {
        std::string part = ComposeReading(piece, analyze, lookups);
        if (!part.empty()) {
          // The space goes only between parts that say something: "ア", "" and "イ" give "ア イ".
          if (!reading.empty()) reading += ' ';
          reading += part;
        }
        return true;
      },
      kPieceUnits);
  return reading;
}

std::vector<std::uint8_t> JapaneseReader::ReadingCuts(
    std::u16string_view text) {
  FollowUserDictionary();
  return CutsHere(text);
}

// Does not poll the user dictionary, so a walk that already holds the analyser can call it between
// pieces.
std::vector<std::uint8_t> JapaneseReader::CutsHere(std::u16string_view text) {
  MecabAnalyzer& mecab = *mecab_;
  const MorphemeAnalyzer analyze = [&mecab](std::u32string_view run) {
    return mecab.Analyze(run);
  };
  return ComposeReadingCuts(text, analyze, Lookups());
}

ReadingCutsOf JapaneseReader::CutsOf(DictionaryChanges changes) {
  return [this, changes](std::u16string_view text) {
    if (changes == DictionaryChanges::kFollow) FollowUserDictionary();
    return CutsHere(text);
  };
}

// Collects the lines of all words before asking for accents, so that words can be joined into
// phrases across word borders, but not across pieces. Like CutsHere it leaves the dictionary
// alone, because it runs inside a walk.
std::vector<AccentPhrase> JapaneseReader::PiecePhrases(
    std::u16string_view piece) {
  MecabAnalyzer& mecab = *mecab_;
  const MorphemeAnalyzer analyze = [&mecab](std::u32string_view run) {
    return mecab.Analyze(run);
  };
  std::vector<NjdWordLine> lines;
  for (const SpokenWord& word : ComposeSpokenWords(piece, analyze, Lookups())) {
    for (std::string& line : NjdLinesFor(word)) {
      lines.push_back(std::move(line));
    }
  }
  return AccentPhrasesFromWords(lines, false);
}

void JapaneseReader::ForEachAccentPhrasePiece(
    std::u16string_view text,
    const std::function<bool(std::vector<AccentPhrase>&&)>& visit) {
  FollowUserDictionary();
  if (text.size() <= kPieceUnits) {
    // There is just one piece, even for an empty text, so nothing is left to stop and the result
    // of `visit` is not needed.
    visit(PiecePhrases(text));
    return;
  }
  ForEachReadingClause(
      text, CutsOf(DictionaryChanges::kHold),
      [&](std::u16string_view piece) { return visit(PiecePhrases(piece)); },
      kPieceUnits);
}

std::vector<AccentPhrase> JapaneseReader::AccentPhrases(
    std::u16string_view text) {
  std::vector<AccentPhrase> phrases;
  ForEachAccentPhrasePiece(text, [&](std::vector<AccentPhrase>&& piece) {
    for (AccentPhrase& phrase : piece) phrases.push_back(std::move(phrase));
    return true;
  });
  return phrases;
}

// Gathers the phrases of every piece first, so a clause longer than kPieceUnits still gets a
// single run of labels.
HtsLabels JapaneseReader::FullContextLabels(std::u16string_view clause) {
  return FullContextLabelsFor(AccentPhrases(clause));
}
