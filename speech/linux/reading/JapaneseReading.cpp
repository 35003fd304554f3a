#include "speech/linux/reading/JapaneseReading.h"

#include "speech/linux/data/DataDirectory.h"
#include "speech/linux/reading/MecabAnalyzer.h"
#include "speech/linux/reading/ReadingPipeline.h"
#include "speech/linux/reading/emoji/EmojiNames.h"
#include "speech/linux/reading/loanwords/EnglishKatakana.h"
#include "speech/linux/reading/loanwords/LoanwordDictionary.h"

namespace {

// Long texts are read piece by piece, so that MeCab's lattice stays small.
constexpr std::size_t kPieceUnits = 4096;

}  // namespace

JapaneseReader::JapaneseReader(std::unique_ptr<MecabAnalyzer> mecab)
    : mecab_(std::move(mecab)) {
  std::string error;  // without them Latin words are spelled
  loanwords_ = LoanwordDictionary::Load(
      TalvoroDataPath("naist-jdic"), TalvoroDataPath("loanwords.dic"), error);
  emoji_ = std::make_unique<EmojiNames>(
      EmojiNames::Load(TalvoroDataPath("emoji-ja.txt")));
}

JapaneseReader::~JapaneseReader() = default;

std::unique_ptr<JapaneseReader> JapaneseReader::Create(std::string& error) {
  std::unique_ptr<MecabAnalyzer> mecab = MecabAnalyzer::Create(error);
  if (!mecab) return nullptr;
  return std::unique_ptr<JapaneseReader>(new JapaneseReader(std::move(mecab)));
}

std::u32string JapaneseReader::EnglishWord(std::u32string_view word) {
  if (!english_) {
    english_ = std::make_unique<EnglishPronunciations>(
        TalvoroDataPath("cmudict-en-us.dict"));
  }
  std::string ascii;  // ASCII letters only
  for (char32_t c : word) ascii += static_cast<char>(c);
  const std::string_view phonemes = english_->Phonemes(ascii);
  if (phonemes.empty()) return {};
  return KatakanaFromPhonemes(phonemes, ascii);
}

std::string JapaneseReader::Read(std::u16string_view text) {
  MecabAnalyzer& mecab = *mecab_;
  const MorphemeAnalyzer analyze = [&mecab](std::u32string_view run) {
    return mecab.Analyze(run);
  };
  ReadingAids aids;
  if (loanwords_) {
    aids.latin.dictionary = [this](std::u32string_view word) {
      return loanwords_->Lookup(word);
    };
  }
  aids.latin.english = [this](std::u32string_view word) {
    return EnglishWord(word);
  };
  aids.emoji = emoji_.get();
  if (text.size() <= kPieceUnits) return ComposeReading(text, analyze, aids);
  std::string reading;
  for (std::u16string_view piece : SplitForReading(text, kPieceUnits)) {
    std::string part = ComposeReading(piece, analyze, aids);
    if (part.empty()) continue;
    if (!reading.empty()) reading += ' ';
    reading += part;
  }
  return reading;
}
