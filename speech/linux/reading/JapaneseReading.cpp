/*
 * Turns Japanese text into a reading, into accent phrases or into full-context labels. A reader
 * owns one MeCab analyser and lends it to the composing steps through a lambda; long text is cut
 * into pieces first and the results are joined in order. Labels are built from the accent phrases,
 * so both share one path.
 */
#include "speech/linux/reading/JapaneseReading.h"

#include "speech/linux/reading/MecabAnalyzer.h"
#include "speech/linux/reading/ReadingPipeline.h"
#include "speech/linux/reading/openjtalk/NjdAccent.h"

namespace {

// Long texts are read piece by piece, so that MeCab's lattice stays small.
constexpr std::size_t kPieceUnits = 4096;

}  // namespace

JapaneseReader::JapaneseReader(std::unique_ptr<MecabAnalyzer> mecab)
    : mecab_(std::move(mecab)) {}

// Defined here because unique_ptr needs the complete MecabAnalyzer to delete it.
JapaneseReader::~JapaneseReader() = default;

std::unique_ptr<JapaneseReader> JapaneseReader::Create(std::string& error) {
  std::unique_ptr<MecabAnalyzer> mecab = MecabAnalyzer::Create(error);
  if (!mecab) return nullptr;
  return std::unique_ptr<JapaneseReader>(new JapaneseReader(std::move(mecab)));
}

std::string JapaneseReader::Read(std::u16string_view text) {
  MecabAnalyzer& mecab = *mecab_;
  const MorphemeAnalyzer analyze = [&mecab](std::u32string_view run) {
    return mecab.Analyze(run);
  };
  if (text.size() <= kPieceUnits) return ComposeReading(text, analyze);
  std::string reading;
  for (std::u16string_view piece : SplitForReading(text, kPieceUnits)) {
    std::string part = ComposeReading(piece, analyze);
    // A piece with nothing to read adds no separator, so the joined reading never gets a doubled
    // space from it.
    if (part.empty()) continue;
    if (!reading.empty()) reading += ' ';
    reading += part;
  }
  return reading;
}

std::vector<AccentPhrase> JapaneseReader::AccentPhrases(
    std::u16string_view text) {
  MecabAnalyzer& mecab = *mecab_;
  const MorphemeAnalyzer analyze = [&mecab](std::u32string_view run) {
    return mecab.Analyze(run);
  };
  std::vector<AccentPhrase> phrases;
  for (std::u16string_view piece : SplitForReading(text, kPieceUnits)) {
    // Word lines are gathered afresh for each piece, so no accent phrase reaches across a cut
    // between pieces.
    std::vector<NjdWordLine> lines;
    for (const SpokenWord& word : ComposeSpokenWords(piece, analyze)) {
      for (std::string& line : NjdLinesFor(word)) {
        lines.push_back(std::move(line));
      }
    }
    for (AccentPhrase& phrase : AccentPhrasesFromWords(lines, false)) {
      phrases.push_back(std::move(phrase));
    }
  }
  return phrases;
}

std::vector<std::string> JapaneseReader::FullContextLabels(
    std::u16string_view clause) {
  return FullContextLabelsFor(AccentPhrases(clause));
}
