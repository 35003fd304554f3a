// Generated Japanese-like texts and substitution tables for the
// substitution benchmarks, and the UTF-16LE files that hold them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>

#include "substitution/SubstitutionTable.h"

// Japanese-like text: hiragana, a couple of thousand kanji, some katakana
// and punctuation, each drawn with a Zipf-like skew so that some units are
// common, as in real text. Table patterns are words of the same units.
class JapaneseLikeUnits {
 public:
  JapaneseLikeUnits() {
    for (char16_t unit = u'ぁ'; unit <= u'ん'; ++unit)
      hiragana_.push_back(unit);
    for (char16_t unit = u'ァ'; unit <= u'ヶ'; ++unit)
      katakana_.push_back(unit);
    for (char16_t unit = 0x4E00; kanji_.size() < 2000; unit += 7) {
      kanji_.push_back(unit);
    }
  }

  char16_t Kanji(std::mt19937& random) { return Pick(kanji_, random); }
  char16_t Hiragana(std::mt19937& random) { return Pick(hiragana_, random); }

  char16_t Any(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 45) return Hiragana(random);
    if (kind < 85) return Kanji(random);
    if (kind < 95) return Pick(katakana_, random);
    return Pick(punctuation_, random);
  }

 private:
  static char16_t Pick(const std::u16string& units, std::mt19937& random) {
    // Zipf-like: index i with weight about 1 / (i + 1).
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    const auto index = static_cast<std::size_t>(
        std::pow(static_cast<double>(units.size()), u) - 1);
    return units[std::min(index, units.size() - 1)];
  }

  std::u16string hiragana_, katakana_, kanji_;
  std::u16string punctuation_ = u"、。「」！？";
};

inline std::u16string MakeText(std::size_t units, std::mt19937& random) {
  JapaneseLikeUnits source;
  std::u16string text(units, u'\0');
  for (char16_t& unit : text) unit = source.Any(random);
  return text;
}

// Words of one to four units, mostly kanji compounds, read as kana.
inline SubstitutionTable MakeTable(std::size_t entries, std::mt19937& random) {
  JapaneseLikeUnits source;
  std::uniform_int_distribution<std::size_t> length(1, 4);
  SubstitutionTable table(entries);
  for (SubstitutionEntry& entry : table) {
    const std::size_t patternLength = length(random);
    for (std::size_t i = 0; i < patternLength; ++i) {
      entry.pattern[i] =
          i % 3 == 2 ? source.Hiragana(random) : source.Kanji(random);
    }
    for (std::size_t i = 0; i < 2 * patternLength; ++i) {
      entry.replacement[i] = source.Hiragana(random);
    }
  }
  return table;
}

// The units as UTF-16LE bytes, as files and --utf16 hold them.
inline std::string Utf16LeBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// `table` as the text of a DataFile.ini, one "number,pattern,replacement"
// line each, numbered from 1.
inline std::u16string DataFileText(const SubstitutionTable& table) {
  std::u16string text;
  int number = 0;
  for (const SubstitutionEntry& entry : table) {
    for (const char digit : std::to_string(++number)) text.push_back(digit);
    text += u',';
    text += entry.pattern;
    text += u',';
    text += entry.replacement;
    text += u"\r\n";
  }
  return text;
}
