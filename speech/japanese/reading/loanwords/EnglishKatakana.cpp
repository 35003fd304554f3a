#include "speech/japanese/reading/loanwords/EnglishKatakana.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The five vowel columns of the kana table.
enum Column { A, I, U, E, O };

struct Vowel {
  std::string_view name;
  Column column;
  std::u32string_view after;  // a second mora: long mark or glide
  bool isShort;               // a consonant after it may double (ッ)
};

constexpr std::array<Vowel, 15> kVowels = {{
    {"AA", A, U"", true},     // o or a by spelling, see below
    {"AE", A, U"", true},     // cat
    {"AH", A, U"", true},     // cut
    {"AO", O, U"", true},     // law
    {"AW", A, U"ウ", false},  // now
    {"AY", A, U"イ", false},  // my
    {"EH", E, U"", true},     // bed
    {"ER", A, U"ー", false},  // bird
    {"EY", E, U"ー", false},  // game ゲーム
    {"IH", I, U"", true},     // sit
    {"IY", I, U"ー", false},  // see
    {"OW", O, U"ー", false},  // home ホーム
    {"OY", O, U"イ", false},  // boy
    {"UH", U, U"", true},     // book
    {"UW", U, U"ー", false},  // tool
}};

struct Consonant {
  std::string_view name;
  std::array<std::u32string_view, 5> withVowel;  // ア イ ウ エ オ
  std::u32string_view alone;                     // before no vowel
  bool doubles;                                  // ッ after a short vowel
};

constexpr std::array<Consonant, 24> kConsonants = {{
    {"B", {U"バ", U"ビ", U"ブ", U"ベ", U"ボ"}, U"ブ", false},
    {"CH", {U"チャ", U"チ", U"チュ", U"チェ", U"チョ"}, U"チ", true},
    {"D", {U"ダ", U"ディ", U"ドゥ", U"デ", U"ド"}, U"ド", true},
    {"DH", {U"ザ", U"ジ", U"ズ", U"ゼ", U"ゾ"}, U"ズ", false},
    {"F", {U"ファ", U"フィ", U"フ", U"フェ", U"フォ"}, U"フ", false},
    {"G", {U"ガ", U"ギ", U"グ", U"ゲ", U"ゴ"}, U"グ", true},
    {"HH", {U"ハ", U"ヒ", U"フ", U"ヘ", U"ホ"}, U"", false},
    {"JH", {U"ジャ", U"ジ", U"ジュ", U"ジェ", U"ジョ"}, U"ジ", true},
    {"K", {U"カ", U"キ", U"ク", U"ケ", U"コ"}, U"ク", true},
    {"L", {U"ラ", U"リ", U"ル", U"レ", U"ロ"}, U"ル", false},
    {"M", {U"マ", U"ミ", U"ム", U"メ", U"モ"}, U"ム", false},
    {"N", {U"ナ", U"ニ", U"ヌ", U"ネ", U"ノ"}, U"ン", false},
    {"NG", {U"ンガ", U"ンギ", U"ング", U"ンゲ", U"ンゴ"}, U"ング", false},
    {"P", {U"パ", U"ピ", U"プ", U"ペ", U"ポ"}, U"プ", true},
    {"R", {U"ラ", U"リ", U"ル", U"レ", U"ロ"}, U"", false},
    {"S", {U"サ", U"シ", U"ス", U"セ", U"ソ"}, U"ス", false},
    {"SH", {U"シャ", U"シ", U"シュ", U"シェ", U"ショ"}, U"シュ", true},
    {"T", {U"タ", U"ティ", U"ツ", U"テ", U"ト"}, U"ト", true},
    {"TH", {U"サ", U"シ", U"ス", U"セ", U"ソ"}, U"ス", false},
    {"V", {U"バ", U"ビ", U"ブ", U"ベ", U"ボ"}, U"ブ", false},
    {"W", {U"ワ", U"ウィ", U"ウ", U"ウェ", U"ウォ"}, U"ウ", false},
    {"Y", {U"ヤ", U"イ", U"ユ", U"イェ", U"ヨ"}, U"イ", false},
    {"Z", {U"ザ", U"ジ", U"ズ", U"ゼ", U"ゾ"}, U"ズ", false},
    {"ZH", {U"ジャ", U"ジ", U"ジュ", U"ジェ", U"ジョ"}, U"ジュ", false},
}};

constexpr std::array<std::u32string_view, 5> kPlainVowels = {
    U"ア", U"イ", U"ウ", U"エ", U"オ"};

constexpr const Consonant& kR = kConsonants[14];

struct Phoneme {
  const Vowel* vowel = nullptr;
  const Consonant* consonant = nullptr;
};

bool IsStop(const Phoneme& p) {
  if (!p.consonant) return false;
  const std::string_view n = p.consonant->name;
  return n == "P" || n == "T" || n == "K" || n == "B" || n == "D" || n == "G";
}

// The phonemes of `text`, or empty when one is unknown.
std::vector<Phoneme> Parse(std::string_view text) {
  std::vector<Phoneme> phonemes;
  std::istringstream in{std::string(text)};
  std::string name;
  while (in >> name) {
    Phoneme p;
    // Stress marks (AH0, IY1) do not change the kana.
    if (!name.empty() &&
        std::isdigit(static_cast<unsigned char>(name.back()))) {
      name.pop_back();
    }
    for (const Vowel& v : kVowels) {
      if (v.name == name) p.vowel = &v;
    }
    for (const Consonant& c : kConsonants) {
      if (c.name == name) p.consonant = &c;
    }
    if (!p.vowel && !p.consonant) return {};
    phonemes.push_back(p);
  }
  return phonemes;
}

// The letters that spell each vowel sound: runs of vowel letters, a final
// silent e left out ("compile" is o, i).
std::vector<std::string_view> VowelLetters(std::string_view lower) {
  std::vector<std::string_view> groups;
  auto isVowel = [&](std::size_t k) {
    const char c = lower[k];
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' ||
           (c == 'y' && k > 0);
  };
  for (std::size_t k = 0; k < lower.size();) {
    if (!isVowel(k)) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < lower.size() && isVowel(end)) ++end;
    groups.push_back(lower.substr(k, end - k));
    k = end;
  }
  return groups;
}

// The kana column of each vowel phoneme. AA and AH sound alike in many
// words that Japanese writes by their letters (python パイソン, London
// ロンドン, minimal ミニマル): where the vowel letters line up with the
// vowel sounds, the letter decides.
std::vector<Column> VowelColumns(const std::vector<Phoneme>& ps,
                                 std::string_view lower) {
  std::vector<Column> columns(ps.size(), A);
  std::vector<std::size_t> vowels;
  for (std::size_t k = 0; k < ps.size(); ++k) {
    if (ps[k].vowel) {
      columns[k] = ps[k].vowel->column;
      vowels.push_back(k);
    }
  }
  std::vector<std::string_view> letters = VowelLetters(lower);
  if (letters.size() == vowels.size() + 1 && lower.size() > 2 &&
      (lower.ends_with('e') || lower.ends_with("es") ||
       lower.ends_with("ed")) &&
      (letters.back() == "e")) {
    letters.pop_back();  // compile, notes, used: the e is not heard
  }
  const bool aligned = letters.size() == vowels.size();
  const bool aaIsO = lower.find('o') != std::string_view::npos &&
                     lower.find('a') == std::string_view::npos;
  for (std::size_t n = 0; n < vowels.size(); ++n) {
    const std::size_t k = vowels[n];
    const std::string_view name = ps[k].vowel->name;
    if (name != "AA" && name != "AH") continue;
    if (!aligned) {
      if (name == "AA" && aaIsO) columns[k] = O;
      continue;
    }
    if (letters[n] == "ou") continue;  // double ダブル, country カントリー
    switch (letters[n][0]) {
      case 'e':
        columns[k] = E;
        break;
      case 'i':
      case 'y':
        columns[k] = I;
        break;
      case 'o':
        columns[k] = O;
        break;
      default:
        break;  // a and u: ア
    }
    // open オープン, seven セブン, chicken チキン: a written e before a
    // final N is barely heard.
    if (letters[n][0] == 'e' && name == "AH" && k + 2 == ps.size() &&
        ps[k + 1].consonant && ps[k + 1].consonant->name == "N" && k > 0 &&
        ps[k - 1].consonant) {
      const std::string_view before = ps[k - 1].consonant->name;
      columns[k] = before == "K" || before == "CH" || before == "SH" ||
                           before == "JH" || before == "G"
                       ? I
                       : U;
    }
  }
  return columns;
}

// The kana of consonant `i`, which no vowel follows: a coda of its own
// (ト, ル), ン before P and B, a lengthened vowel for R, with ッ where
// Japanese doubles it.
std::u32string ConsonantBeforeNoVowel(const std::vector<Phoneme>& ps,
                                      std::size_t i, std::string_view lower) {
  const Consonant& c = *ps[i].consonant;
  const Phoneme* next = i + 1 < ps.size() ? &ps[i + 1] : nullptr;
  const Phoneme* before = i > 0 ? &ps[i - 1] : nullptr;
  std::u32string kana;
  if (c.name == "R") {
    // car カー: lengthens the vowel before it; door ドア, store ストア.
    if (before && before->vowel && before->vowel->after.empty()) {
      const bool ore = !next && before->vowel->name == "AO" &&
                       (lower.ends_with("ore") || lower.ends_with("oor"));
      kana += ore ? U'ア' : U'ー';
    }
    return kana;
  }
  if (c.name == "M" && next && next->consonant &&
      (next->consonant->name == "P" || next->consonant->name == "B")) {
    kana += U'ン';  // camp キャンプ
    return kana;
  }
  if (c.name == "NG" && next && next->consonant &&
      (next->consonant->name == "K" || next->consonant->name == "G")) {
    kana += U'ン';  // link リンク
    return kana;
  }
  // chat チャット, github ギットハブ: a consonant after a short vowel doubles
  // at the end of the word or before a consonant that is no stop (script
  // スクリプト keeps it single).
  const bool shortVowelBefore =
      before && before->vowel && before->vowel->isShort;
  // Before S only at the end: box ボックス, next ネクスト.
  const bool beforeFinalS = next && next->consonant &&
                            next->consonant->name == "S" && i + 2 == ps.size();
  // Nor before SH: action アクション.
  const bool beforeOther =
      next && !IsStop(*next) &&
      !(next->consonant &&
        (next->consonant->name == "S" || next->consonant->name == "SH"));
  if (c.doubles && shortVowelBefore && (!next || beforeFinalS || beforeOther)) {
    // G doubles only at the end (bag バッグ, signal シグナル).
    if (c.name != "G" || !next) kana += U'ッ';
  }
  kana += c.alone;
  return kana;
}

}  // namespace

std::u32string KatakanaFromPhonemes(std::string_view phonemes,
                                    std::string_view spelling) {
  const std::vector<Phoneme> ps = Parse(phonemes);
  std::string lower(spelling);
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  const std::vector<Column> columns = VowelColumns(ps, lower);
  // A final o of a longer word is short: piano ピアノ, radio, photo (but
  // go ゴー, window ウィンドー).
  const bool shortFinalO =
      lower.ends_with('o') && VowelLetters(lower).size() >= 2;
  auto secondMora = [&](std::size_t k) -> std::u32string_view {
    const Vowel& v = *ps[k].vowel;
    if (shortFinalO && k + 1 == ps.size() && v.name == "OW") return U"";
    return v.after;
  };

  std::u32string kana;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const Phoneme& p = ps[i];
    const Phoneme* next = i + 1 < ps.size() ? &ps[i + 1] : nullptr;
    if (p.vowel) {
      const Vowel& v = *p.vowel;
      if (v.name == "ER" && next && next->vowel) {
        // numbering ナンバリング: the R of ER starts the next syllable.
        kana += U'ア';
        kana += kR.withVowel[columns[i + 1]];
        kana += secondMora(i + 1);
        ++i;
        continue;
      }
      const Column column = columns[i];
      kana += kPlainVowels[column];
      kana += secondMora(i);
      continue;
    }
    const Consonant& c = *p.consonant;
    // music ミュージック, menu メニュー: a consonant before Y and a vowel.
    if (next && next->consonant && next->consonant->name == "Y" &&
        i + 2 < ps.size() && ps[i + 2].vowel && c.name != "Y" &&
        c.name != "W" && c.name != "R" && c.name != "HH") {
      const Vowel& v = *ps[i + 2].vowel;
      static constexpr std::array<std::u32string_view, 5> kSmall = {
          U"ャ", U"", U"ュ", U"ェ", U"ョ"};
      // キ + ュ; ティ and フィ give their first kana: テュ, フュ.
      kana += c.withVowel[I].substr(0, 1);
      kana += kSmall[v.column];
      kana += v.after;
      i += 2;
      continue;
    }
    if (next && next->vowel) {
      const Vowel& v = *next->vowel;
      // The schwa of a final -le is not heard: example イグザンプル, people
      // ピープル (but channel チャネル).
      const bool silentSchwa =
          v.name == "AH" && i + 2 == ps.size() - 1 && ps[i + 2].consonant &&
          ps[i + 2].consonant->name == "L" &&
          (lower.ends_with("le") || lower.ends_with("les"));
      if (!silentSchwa) {
        Column column = columns[i + 1];
        // fashion ファッション, vision ビジョン: -tion, -sion end in ョン.
        // question クエスチョン, selections セレクションズ.
        const bool plural = i + 4 == ps.size() && ps[i + 3].consonant &&
                            (ps[i + 3].consonant->name == "Z" ||
                             ps[i + 3].consonant->name == "S");
        const bool sionEnding =
            v.name == "AH" && (i + 3 == ps.size() || plural) &&
            ps[i + 2].consonant && ps[i + 2].consonant->name == "N" &&
            (c.name == "SH" || c.name == "ZH" || c.name == "CH" ||
             c.name == "JH") &&
            (lower.ends_with("ion") || lower.ends_with("ions"));
        if (sionEnding) {
          column = O;
          if (c.name == "SH" && i > 0 && ps[i - 1].vowel &&
              ps[i - 1].vowel->isShort) {
            kana += U'ッ';
          }
        }
        std::u32string_view syllable = c.withVowel[column];
        if (v.name == "AE" && (c.name == "K" || c.name == "G")) {
          syllable = c.name == "K" ? U"キャ" : U"ギャ";  // cat キャット
        } else if (v.name == "UW" && c.name == "N") {
          syllable = U"ニュ";  // new ニュー
        }
        kana += syllable;
        if (v.name == "ER" && i + 2 < ps.size() && ps[i + 2].vowel) {
          // numbering ナンバリング: the R of ER starts the next syllable.
          kana += kR.withVowel[columns[i + 2]];
          kana += secondMora(i + 2);
          i += 2;
          continue;
        }
        kana += secondMora(i + 1);
        ++i;
        continue;
      }
      kana += c.alone;  // ple プル: the schwa is skipped
      ++i;
      continue;
    }
    if (c.name == "T" && i + 2 == ps.size() && ps[i + 1].consonant &&
        ps[i + 1].consonant->name == "S") {
      // it's イッツ, sports スポーツ: a final TS is ツ.
      if (i > 0 && ps[i - 1].vowel && ps[i - 1].vowel->isShort) kana += U'ッ';
      kana += U'ツ';
      break;
    }
    kana += ConsonantBeforeNoVowel(ps, i, lower);
  }
  return kana;
}

EnglishPronunciations::EnglishPronunciations(std::string text)
    : text_(std::move(text)) {
  std::string_view all(text_);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    // Only first pronunciations: "word(2)" lines are alternatives.
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos && space > 0 &&
        line.substr(0, space).find('(') == std::string_view::npos) {
      lines_.push_back(line);
    }
    start = end + 1;
  }
  auto word = [](std::string_view line) {
    return line.substr(0, line.find(' '));
  };
  const auto byWord = [&](std::string_view a, std::string_view b) {
    return word(a) < word(b);
  };
  // CMUdict comes sorted; sort only a file that is not.
  if (!std::is_sorted(lines_.begin(), lines_.end(), byWord)) {
    std::sort(lines_.begin(), lines_.end(), byWord);
  }
}

std::string_view EnglishPronunciations::Phonemes(std::string_view word) const {
  std::string key(word);
  for (char& c : key) c = static_cast<char>(std::tolower(c));
  auto wordOf = [](std::string_view line) {
    return line.substr(0, line.find(' '));
  };
  const auto found =
      std::lower_bound(lines_.begin(), lines_.end(), key,
                       [&](std::string_view line, const std::string& k) {
                         return wordOf(line) < k;
                       });
  if (found == lines_.end() || wordOf(*found) != key) return {};
  std::string_view phonemes = found->substr(found->find(' ') + 1);
  while (!phonemes.empty() &&
         (phonemes.back() == '\r' || phonemes.back() == ' ')) {
    phonemes.remove_suffix(1);
  }
  return phonemes;
}
