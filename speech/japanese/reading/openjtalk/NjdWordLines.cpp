#include "speech/japanese/reading/openjtalk/NjdWordLines.h"

#include <utf8.h>

#include <iterator>
#include <utility>

#include "speech/japanese/reading/FeatureFields.h"
#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/openjtalk/OpenJTalkLimits.h"

namespace {

std::string Utf8(std::u32string_view text) {
  std::string out;
  utf8::unchecked::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

// The accent a dictionary word's features give, clamped to its morae; 0
// when it has none.
int DictionaryAccent(const std::vector<std::string_view>& fields, int morae) {
  if (fields.size() < 10) return 0;
  const std::string_view accent = fields[9];
  int value = 0;
  for (char c : accent) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1000) break;
  }
  return value <= morae ? value : 0;
}

// The surface for NJD: the written word when it is safe in a line (no
// comma), else the pronunciation.
std::string Surface(const SpokenWord& word, std::string_view pron) {
  if (word.surface.empty() || word.surface.find(U',') != std::u32string::npos) {
    return std::string(pron);
  }
  return Utf8(word.surface);
}

// The accent of a numeral said on its own, for the numbers of one word
// (一 イ[チ], 百 ヒャ[ク], 十 ジュ]ー); longer numbers are given none (heiban).
int NumeralAccent(std::u32string_view kana) {
  static constexpr std::pair<std::u32string_view, int> kAccents[] = {
      {U"ゼロ", 1},   {U"レー", 1}, {U"イチ", 2},   {U"ニ", 1},
      {U"サン", 0},   {U"ヨン", 1}, {U"シ", 1},     {U"ゴ", 1},
      {U"ロク", 2},   {U"ナナ", 1}, {U"シチ", 2},   {U"ハチ", 2},
      {U"キュー", 1}, {U"ク", 1},   {U"ジュー", 1}, {U"ヒャク", 2},
      {U"セン", 1},   {U"マン", 1},
  };
  for (const auto& [numeral, accent] : kAccents) {
    if (kana == numeral) return accent;
  }
  return 0;
}

}  // namespace

std::vector<NjdWordLine> NjdLinesFor(const SpokenWord& word) {
  if (word.role == WordRole::Pause) return {"、"};
  if (word.role == WordRole::Question) return {"？"};
  const std::vector<std::string_view> fields = SplitFeatureFields(word.feature);
  // Counters whose accent after a numeral the dictionary has otherwise:
  // falling on their own first mora (三人 サンニ]ン, 三時間 サンジ]カン) or
  // on the numeral's last (五分 ゴ]フン, 七分 ナナ]フン).
  std::string_view counterChain;
  if (word.role == WordRole::Counter && fields.size() >= 11) {
    if (fields[6] == "人" || fields[6] == "時間") counterChain = "C2";
    if (fields[6] == "分") counterChain = "C3";
  }
  if (fields.size() >= 11 && counterChain.empty() &&
      Utf8(word.kana) == fields[8]) {
    // Said as the dictionary has it: its features as they are (compound
    // entries carry an accent for each part).
    return {Surface(word, fields[8]) + ',' + word.feature};
  }
  const std::u32string kana = MakeSpeakableKana(word.kana);
  if (kana.empty()) return {};
  // The surface only names the word; the kana are what is said. Letters
  // and signs our rules spell (エス オー エス) are phrases of their own.
  std::string pos = "名詞,一般,*,*,*,*";
  std::string chain =
      word.role == WordRole::Noun && !word.continuesWord && fields.size() < 11
          ? std::string(kOwnPhraseRule)
          : "C1";
  int accent = 0;
  if (fields.size() >= 11) {
    pos.clear();
    for (std::size_t f = 0; f < 6; ++f) {
      if (f > 0) pos += ',';
      pos += fields[f];
    }
    chain = std::string(fields[10]);
    accent = DictionaryAccent(fields, CountMorae(kana));
    if (!counterChain.empty()) chain = counterChain;
    // After our numeral it is a counter, whatever else the dictionary
    // takes it for (時間 名詞,一般): it stays in the numeral's phrase.
    if (word.role == WordRole::Counter) pos = "名詞,接尾,助数詞,*,*,*";
  } else if (word.role == WordRole::Numeral) {
    pos = "名詞,数,*,*,*,*";
    chain = "C3";
    accent = NumeralAccent(kana);
  } else if (word.role == WordRole::Counter) {
    pos = "名詞,接尾,助数詞,*,*,*";
    chain = "C3";
  } else if (word.role == WordRole::Particle) {
    pos = "助詞,格助詞,一般,*,*,*";
    chain = "F1";
  }
  // Open JTalk reads a word into buffers of 1 KiB: a long word (a run of
  // kana the dictionary does not know) is said as several.
  std::vector<NjdWordLine> lines;
  const std::vector<std::u32string> pieces =
      kana.size() <= kLongestNjdWord ? std::vector<std::u32string>{kana}
                                     : CutLongWord(kana, kLongestNjdWord);
  for (const std::u32string& piece : pieces) {
    const std::string pron = Utf8(piece);
    const int morae = CountMorae(piece);
    if (accent > morae) accent = 0;
    const std::string surface = pieces.size() == 1 ? Surface(word, pron) : pron;
    lines.push_back(surface + ',' + pos + ',' + pron + ',' + pron + ',' + pron +
                    ',' + std::to_string(accent) + '/' + std::to_string(morae) +
                    ',' + chain);
    accent = 0;
  }
  return lines;
}
