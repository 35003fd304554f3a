#include "speech/linux/reading/JapaneseReading.h"

#include "speech/linux/reading/MecabAnalyzer.h"
#include "speech/linux/reading/ReadingPipeline.h"
#include "speech/linux/reading/openjtalk/NjdAccent.h"

#include <utf8.h>

#include <iterator>

namespace {

// Long texts are read piece by piece, so that MeCab's lattice stays small.
constexpr std::size_t kPieceUnits = 4096;

// The dictionary holds Latin letters, digits and signs in full width.
std::string WidenedUtf8(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 3);
  for (auto it = text.begin(); it != text.end();) {
    char32_t c = *it++;
    if (c >= 0xD800 && c <= 0xDBFF && it != text.end() && *it >= 0xDC00 &&
        *it <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (*it++ - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c == U' ') {
      c = U'　';
    } else if (c > 0x20 && c < 0x7F) {
      c += 0xFEE0;
    }
    utf8::unchecked::append(c, std::back_inserter(utf8));
  }
  return utf8;
}

}  // namespace

JapaneseReader::JapaneseReader(std::unique_ptr<MecabAnalyzer> mecab)
    : mecab_(std::move(mecab)) {}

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
    if (part.empty()) continue;
    if (!reading.empty()) reading += ' ';
    reading += part;
  }
  return reading;
}

std::vector<std::string> JapaneseReader::FullContextLabels(
    std::u16string_view clause) {
  const std::vector<std::string> words = mecab_->WordLines(WidenedUtf8(clause));
  return FullContextLabelsFor(AccentPhrasesFromWords(words, true));
}
