/*
 * Puts characters, punctuation marks and key names into Japanese words, as UTF-16 text ready to be
 * spoken. CharacterName is the common core: SpellOut calls it for each character it keeps, and
 * KeyName reaches it through OneKey when a key is a single character. SpeakPunctuation works from
 * the table of marks alone and leaves the other text as it came. The tables are constant and the
 * functions keep no state.
 */
#include "speechd/SpokenForms.h"

#include <utf8.h>

#include <array>
#include <iterator>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/LatinSpelling.h"
#include "speechd/Utf16.h"

namespace {

// One row of the table that CharacterName and SpeakPunctuation share; only the latter looks at
// `from` and `endsClause`.
struct NamedMark {
  char32_t mark;
  std::u16string_view name;
  PunctuationMode from;  // the least mode that reads it
  bool endsClause;
};

// Full-width forms such as ！ need no rows, since FindMark folds them to ASCII first. The first
// matching row wins, so a second row for a mark would never be reached.
constexpr NamedMark kMarks[] = {
    {U'。', u"マル", PunctuationMode::kAll, true},
    {U'、', u"テン", PunctuationMode::kAll, true},
    {U'.', u"ピリオド", PunctuationMode::kAll, true},
    {U',', u"カンマ", PunctuationMode::kAll, true},
    {U'!', u"ビックリマーク", PunctuationMode::kAll, true},
    {U'?', u"クエスチョンマーク", PunctuationMode::kAll, true},
    {U':', u"コロン", PunctuationMode::kMost, false},
    {U';', u"セミコロン", PunctuationMode::kMost, false},
    {U'(', u"カッコ", PunctuationMode::kMost, false},
    {U')', u"カッコトジ", PunctuationMode::kMost, false},
    {U'[', u"ダイカッコ", PunctuationMode::kMost, false},
    {U']', u"ダイカッコトジ", PunctuationMode::kMost, false},
    {U'{', u"ナミカッコ", PunctuationMode::kMost, false},
    {U'}', u"ナミカッコトジ", PunctuationMode::kMost, false},
    {U'「', u"カギカッコ", PunctuationMode::kMost, false},
    {U'」', u"カギカッコトジ", PunctuationMode::kMost, false},
    {U'『', u"ニジュウカギカッコ", PunctuationMode::kMost, false},
    {U'』', u"ニジュウカギカッコトジ", PunctuationMode::kMost, false},
    {U'"', u"ダブルクオート", PunctuationMode::kMost, false},
    {U'\'', u"シングルクオート", PunctuationMode::kMost, false},
    {U'-', u"ハイフン", PunctuationMode::kMost, false},
    {U'・', u"ナカテン", PunctuationMode::kMost, false},
    {U'…', u"テンテン", PunctuationMode::kMost, false},
    {U'@', u"アットマーク", PunctuationMode::kSome, false},
    {U'#', u"シャープ", PunctuationMode::kSome, false},
    {U'$', u"ドル", PunctuationMode::kSome, false},
    {U'%', u"パーセント", PunctuationMode::kSome, false},
    {U'&', u"アンド", PunctuationMode::kSome, false},
    {U'*', u"アスタリスク", PunctuationMode::kSome, false},
    {U'+', u"プラス", PunctuationMode::kSome, false},
    {U'=', u"イコール", PunctuationMode::kSome, false},
    {U'/', u"スラッシュ", PunctuationMode::kSome, false},
    {U'\\', u"バックスラッシュ", PunctuationMode::kSome, false},
    {U'|', u"タテセン", PunctuationMode::kSome, false},
    {U'~', u"チルダ", PunctuationMode::kSome, false},
    {U'<', u"ショウナリ", PunctuationMode::kSome, false},
    {U'>', u"ダイナリ", PunctuationMode::kSome, false},
    {U'_', u"アンダーバー", PunctuationMode::kSome, false},
    {U'^', u"ハット", PunctuationMode::kSome, false},
    {U'`', u"バッククオート", PunctuationMode::kSome, false},
    {U'※', u"コメジルシ", PunctuationMode::kSome, false},
};

// Indexed by the digit's value, so the order must stay 0 to 9.
constexpr std::array<std::u16string_view, 10> kDigitNames = {
    u"ゼロ", u"イチ", u"ニ",   u"サン", u"ヨン",
    u"ゴ",   u"ロク", u"ナナ", u"ハチ", u"キュウ"};

// The trailing space parts the word from the letter's name; kSmall has none and runs straight into
// its kana.
constexpr std::u16string_view kCapital = u"オオモジ ";
constexpr std::u16string_view kSmall = u"チイサイ";

// Full-width ASCII forms (Ａ, １, ！) as the ASCII they stand for.
char32_t FoldWidth(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
  if (c == 0x3000) return U' ';
  return c;
}

// Takes the character as written and folds it itself. The result points into the constant table,
// or is null for a character that has no row.
const NamedMark* FindMark(char32_t c) {
  const char32_t folded = FoldWidth(c);
  for (const NamedMark& named : kMarks) {
    if (named.mark == folded || named.mark == c) return &named;
  }
  return nullptr;
}

std::u16string Utf16(std::u32string_view text) {
  std::u16string out;
  for (char32_t c : text) AppendCodePoint(out, c);
  return out;
}

// The full-size kana of a small one (ゃ や, ッ ツ), or 0.
char32_t FullSizeKana(char32_t c) {
  // Small and full kana sit side by side in the kana blocks.
  constexpr std::u32string_view kSmallKana =
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
  constexpr std::u32string_view kFullKana =
      U"あいうえおつやゆよわかけアイウエオツヤユヨワカケ";
  // The two strings run in step, so a kana added to one needs its partner at the same place in the
  // other: ゃ is at 6 in the first and や at 6 in the second.
  const std::size_t at = kSmallKana.find(c);
  return at == std::u32string_view::npos ? 0 : kFullKana[at];
}

}  // namespace

// The tests run from the narrowest class to the fallback, on the folded character, so that Ａ and １
// are named like A and 1.
std::u16string CharacterName(char32_t c, CapitalLetters capitals) {
  const char32_t folded = FoldWidth(c);
  if (IsAsciiLetter(folded)) {
    std::u16string name;
    if (capitals != CapitalLetters::kNone && folded >= U'A' && folded <= U'Z')
      name = kCapital;
    return name + Utf16(SpellLatin(std::u32string(1, folded)));
  }
  if (IsAsciiDigit(folded)) return std::u16string(kDigitNames[folded - U'0']);
  if (folded == U' ') return u"スペース";
  if (folded == U'\t') return u"タブ";
  if (folded == U'\n') return u"カイギョウ";
  // The name is given whatever the punctuation mode, since a character asked for by itself has to
  // be heard.
  if (const NamedMark* named = FindMark(c)) return std::u16string(named->name);
  if (const char32_t full = FullSizeKana(c))
    return std::u16string(kSmall) + Utf16(std::u32string(1, full));
  // The character as it came, not its folded form.
  return Utf16(std::u32string(1, c));
}

std::u16string SpellOut(std::u16string_view text, CapitalLetters capitals) {
  std::u16string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = NextCodePoint(text, at);
    // The folding makes the ideographic space U+3000 count as a space too.
    if (FoldWidth(c) == U' ' || c == U'\n' || c == U'\t') continue;
    // The pause goes only between names, never first or last: "1 2" becomes イチ、ニ.
    if (!out.empty()) out += u"、";
    out += CharacterName(c, capitals);
  }
  return out;
}

// With kSome, "1+2" becomes "1 プラス 2". With kAll, "はい。" becomes "はい マル。", while kMost leaves it
// alone because 。 is read from kAll on.
std::u16string SpeakPunctuation(std::u16string_view text,
                                PunctuationMode mode) {
  if (mode == PunctuationMode::kNone) return std::u16string(text);
  std::u16string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const char32_t c = NextCodePoint(text, at);
    const NamedMark* named = FindMark(c);
    // Compares enum values, so PunctuationMode must stay ordered from the fewest marks to the
    // most.
    if (named == nullptr || named->from > mode) {
      // Copies the original code units instead of encoding the character again.
      out += text.substr(start, at - start);
      continue;
    }
    out += u' ';
    out += named->name;
    if (named->endsClause) {
      out += text.substr(start, at - start);  // the pause it makes
    } else {
      out += u' ';
    }
  }
  return out;
}

namespace {

struct NamedKey {
  std::string_view key;
  std::u16string_view name;
};

// Matched exactly, case included. No key here may contain '_', because KeyName splits there before
// it looks a part up.
constexpr NamedKey kKeys[] = {
    {"space", u"スペース"},
    {"underscore", u"アンダーバー"},
    {"double-quote", u"ダブルクオート"},
    {"alt", u"オルト"},
    {"control", u"コントロール"},
    {"hyper", u"ハイパー"},
    {"meta", u"メタ"},
    {"shift", u"シフト"},
    {"super", u"スーパー"},
    {"backspace", u"バックスペース"},
    {"break", u"ブレーク"},
    {"delete", u"デリート"},
    {"down", u"シタ"},
    {"end", u"エンド"},
    {"enter", u"エンター"},
    {"escape", u"エスケープ"},
    {"home", u"ホーム"},
    {"insert", u"インサート"},
    {"left", u"ヒダリ"},
    {"menu", u"メニュー"},
    {"next", u"ページダウン"},
    {"num-lock", u"ナムロック"},
    {"pause", u"ポーズ"},
    {"print", u"プリントスクリーン"},
    {"prior", u"ページアップ"},
    {"return", u"リターン"},
    {"right", u"ミギ"},
    {"scroll-lock", u"スクロールロック"},
    {"tab", u"タブ"},
    {"up", u"ウエ"},
    {"window", u"ウィンドウズ"},
};

// Tries the table, then function keys, then the keypad, and last a single character or a plain
// word.
std::u16string OneKey(std::string_view key) {
  for (const NamedKey& named : kKeys) {
    if (named.key == key) return std::u16string(named.name);
  }
  // A lone "f" is too short for this and stays a letter. The digit check also keeps the index into
  // kDigitNames in range: "f12" becomes エフイチニ.
  if (key.size() >= 2 && key[0] == 'f' &&
      key.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    std::u16string name = u"エフ";
    for (char digit : key.substr(1)) name += kDigitNames[digit - '0'];
    return name;
  }
  // The rest is named by the same rules, so "kp-5" becomes テンキー ゴ. It is shorter on each call, so
  // the recursion ends.
  if (key.substr(0, 3) == "kp-" && key.size() > 3) {
    const std::string_view rest = key.substr(3);
    return u"テンキー " +
           (rest == "enter" ? std::u16string(u"エンター") : OneKey(rest));
  }
  // One character: its name. Anything else: the word as it is written.
  std::string valid;
  // Bad bytes are replaced first because the conversions below throw on invalid UTF-8.
  utf8::replace_invalid(key.begin(), key.end(), std::back_inserter(valid));
  const std::u32string characters = utf8::utf8to32(valid);
  // Counts code points, not bytes, so that a kana of three bytes is one character.
  if (characters.size() == 1)
    return CharacterName(characters[0], CapitalLetters::kNone);
  return utf8::utf8to16(valid);
}

}  // namespace

// Names each prefix in turn, with a space after it, then the key itself: "control_alt_delete"
// becomes コントロール オルト デリート.
std::u16string KeyName(std::string_view key) {
  std::u16string out;
  // Prefixes end in '_'; a key that is itself "_" has no name to split.
  while (true) {
    // Stops at a '_' that is first or last in what remains. "shift__" thus gives シフト and then the
    // name of "_" itself, and "a_" is handled whole.
    const std::size_t underscore = key.find('_');
    if (underscore == std::string_view::npos || underscore == 0 ||
        underscore + 1 >= key.size())
      break;
    out += OneKey(key.substr(0, underscore));
    out += u' ';
    key.remove_prefix(underscore + 1);
  }
  return out + OneKey(key);
}
