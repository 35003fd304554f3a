#include "speech/japanese/reading/ReadingPipeline.h"

#include <utf8.h>

#include <algorithm>
#include <map>
#include <optional>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/KnownMisreadings.h"
#include "speech/japanese/reading/LatinSpelling.h"
#include "speech/japanese/reading/NumberReading.h"
#include "speech/japanese/reading/PhraseWriter.h"
#include "speech/japanese/reading/TextFolding.h"
#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/loanwords/LoanwordAccent.h"
#include "speech/japanese/reading/web/WebAddresses.h"

namespace {

// Signs written before an amount, read after it (¥100 ヒャクエン).
const CounterRule* CurrencyCounter(char32_t c) {
  switch (c) {
    case U'¥':
      return MatchCounter(U"円");
    case U'$':
      return MatchCounter(U"ドル");
    case U'€':
      return MatchCounter(U"ユーロ");
    case U'£':
      return MatchCounter(U"ポンド");
    default:
      return nullptr;
  }
}

bool IsRangeMark(char32_t c) { return c == U'~' || c == U'〜'; }

// A letter of a script that neither the dictionary nor our rules read
// (Cyrillic, Hangul, Thai, Arabic ...). Kana and kanji are answered at once.
bool IsForeignLetter(char32_t c) {
  if (c < 0x370 || (c >= 0x3040 && c <= 0x30FF) ||
      (c >= 0x4E00 && c <= 0x9FFF)) {
    return false;
  }
  return ClassOf(c) == CharacterClass::Letter && !IsReadableScript(c);
}

// The day of the week written as one kanji in brackets after a date.
std::u32string_view WeekdayName(char32_t c) {
  switch (c) {
    case U'月':
      return U"ゲツヨービ";
    case U'火':
      return U"カヨービ";
    case U'水':
      return U"スイヨービ";
    case U'木':
      return U"モクヨービ";
    case U'金':
      return U"キンヨービ";
    case U'土':
      return U"ドヨービ";
    case U'日':
      return U"ニチヨービ";
    default:
      return {};
  }
}

// The unit that a kanji of time names where it stands in a list of units
// (年、月、日 ネン、ガツ、ニチ), with its accent as a word of its own (ネ]ン).
struct TimeUnit {
  std::u32string_view kana;
  std::string_view feature;
};

TimeUnit TimeUnitReading(char32_t c) {
  switch (c) {
    case U'年':
      return {U"ネン", "名詞,一般,*,*,*,*,年,ネン,ネン,1/2,C1"};
    case U'月':
      return {U"ガツ", "名詞,一般,*,*,*,*,月,ガツ,ガツ,1/2,C1"};
    case U'日':
      return {U"ニチ", "名詞,一般,*,*,*,*,日,ニチ,ニチ,1/2,C1"};
    case U'時':
      return {U"ジ", "名詞,一般,*,*,*,*,時,ジ,ジ,1/1,C1"};
    case U'分':
      return {U"フン", "名詞,一般,*,*,*,*,分,フン,フン,1/2,C1"};
    case U'秒':
      return {U"ビョー", "名詞,一般,*,*,*,*,秒,ビョウ,ビョー,1/2,C1"};
    default:
      return {};
  }
}

bool SeparatesListItems(char32_t c) {
  return c == U'、' || c == U'・' || c == U',' || c == U'/';
}

// Japanese punctuation that the pre-pass reads itself: pauses, and marks
// that only separate words.
std::optional<Pause> PunctuationPause(char32_t c) {
  switch (c) {
    case U'。':
      return Pause::Sentence;
    case U'、':
    case U'…':
    case U'‥':
      return Pause::Clause;
    case U'「':
    case U'」':
    case U'『':
    case U'』':
    case U'【':
    case U'】':
    case U'〔':
    case U'〕':
    case U'〈':
    case U'〉':
    case U'《':
    case U'》':
    case U'〝':
    case U'〟':
    case U'“':
    case U'”':
    case U'‘':
    case U'’':
    case U'・':
    case U'―':
    case U'—':
    case U'–':
      return Pause::None;
    default:
      return std::nullopt;
  }
}

// A number waiting for the counter that may follow it.
struct PendingNumber {
  WrittenNumber number;
  const CounterRule* counter = nullptr;  // a currency read after it
  bool joinsWord = false;                // after マイナス or プラス
};

class Reader {
 public:
  Reader(const MorphemeAnalyzer& analyze, const ReadingAids& aids,
         bool keepWords)
      : analyze_(analyze), aids_(aids), writer_(keepWords) {}

  std::string Read(std::u16string_view text) {
    return ReadFolded(FoldForReading(text));
  }

  std::string ReadFolded(std::u32string text) {
    text_ = std::move(text);
    std::size_t i = 0;
    while (i < text_.size()) {
      i = Step(i);
      MarkCut(i, kCutBetweenPhrases);
    }
    EmitPending();
    return writer_.Finish();
  }

  std::vector<SpokenWord> ReadWords(std::u16string_view text) {
    Read(text);
    return writer_.TakeWords();
  }

  std::vector<std::uint8_t> ReadCuts(std::u16string_view text) {
    std::vector<std::uint32_t> sources;
    std::u32string folded = FoldForReading(text, &sources);
    std::vector<std::uint8_t> cuts(folded.size() + 1, kNoCut);
    cuts_ = &cuts;
    ReadFolded(std::move(folded));
    cuts_ = nullptr;
    std::vector<std::uint8_t> cutsInText(text.size() + 1, kNoCut);
    for (std::size_t j = 1; j < sources.size(); ++j) {
      if (sources[j] != sources[j - 1]) cutsInText[sources[j]] = cuts[j];
    }
    cutsInText.front() = kCutBetweenPhrases;
    cutsInText.back() = kCutBetweenPhrases;
    return cutsInText;
  }

 private:
  char32_t At(std::size_t i) const { return i < text_.size() ? text_[i] : 0; }

  // Notes a cut at `i`, when nothing read so far waits for what follows
  // (a number for its counter, a digit group for the next, a month for its
  // day) and nothing after `i` is read by what comes before it.
  void MarkCut(std::size_t i, ReadingCut quality) {
    if (!cuts_ || i == 0 || i >= text_.size()) return;
    if (pending_ || hyphenJoins_ || spellDigits_ || writer_.MonthJustRead()) {
      return;
    }
    const char32_t before = text_[i - 1];
    const char32_t after = text_[i];
    // A run after digits or letters is analysed as after them (3 から); a
    // w after Japanese text is laughter; a sign's reading looks back (ね〜,
    // a-1 against -1).
    if ((IsAsciiAlnum(before) && after >= 0x80) ||
        (before >= 0x80 && (after == U'w' || after == U'W')) || after == U'~' ||
        after == U'〜' || after == U'-' || after == U'+') {
      return;
    }
    (*cuts_)[i] = std::max((*cuts_)[i], static_cast<std::uint8_t>(quality));
  }

  // The silent rest of a web address, from `begin` to `end`: a cut there
  // after a letter, digit or slash leaves the address read as it is whole
  // (its host), and the rest may be skipped.
  void MarkSilentText(std::size_t begin, std::size_t end) {
    if (!cuts_) return;
    for (std::size_t p = begin + 1; p < end; ++p) {
      const char32_t before = text_[p - 1];
      const bool cut = IsAsciiAlnum(before) || before == U'/';
      (*cuts_)[p] = kInSilentText | (cut ? kCutInLongUnit : kNoCut);
    }
  }

  // Cuts between the code points from `begin` to `end`, keeping `keep` of
  // them on each side: a run read one by one that long reads the same in
  // two pieces.
  void MarkCutsInLongUnit(std::size_t begin, std::size_t end,
                          std::size_t keep) {
    if (!cuts_ || end - begin < 2 * keep) return;
    for (std::size_t p = begin + keep; p <= end - keep; ++p) {
      (*cuts_)[p] =
          std::max((*cuts_)[p], static_cast<std::uint8_t>(kCutInLongUnit));
    }
  }

  // Reads what starts at `i` and returns where the next thing starts.
  std::size_t Step(std::size_t i) {
    const char32_t c = text_[i];
    if (IsAsciiAlnum(c) && !IsAsciiAlnum(i > 0 ? text_[i - 1] : 0)) {
      const WebAddressReading address =
          ReadWebAddress(std::u32string_view(text_).substr(i),
                         [this](std::u32string_view word) {
                           return ReadLatinWord(word, aids_.latin);
                         });
      if (address.length) {
        MarkSilentText(i + address.spokenLength, i + address.length);
        EmitPending();
        // Each of its words (エグザンプル, ドット, シー オー) is said as a
        // phrase of its own, not as one compound of the whole address.
        for (const std::u32string& word : address.words) Word(word);
        return i + address.length;
      }
    }
    if (IsAsciiDigit(c)) return ReadDigits(i, nullptr, false);
    if (IsAsciiLetter(c)) return ReadLatin(i);
    if (c == U'〒') {  // 〒100-0001: the digits one by one
      EmitPending();
      writer_.StartWord();
      std::size_t next = i + 1;
      while (At(next) == U' ') ++next;
      if (IsAsciiDigit(At(next))) {
        spellDigits_ = true;
      } else {
        Word(U"ユービン");
      }
      return i + 1;
    }
    if (c == kZeroWidthJoiner || IsSkinTone(c))
      return i + 1;  // left of an emoji
    if (IsDecorationMark(c)) {
      EmitPending();
      writer_.StartWord();
      return i + 1;
    }
    if (aids_.emoji && MayStartEmoji(c)) {
      if (const std::size_t end = ReadEmoji(i)) return end;
    }
    if (const CounterRule* currency = CurrencyCounter(c);
        currency && IsAsciiDigit(At(i + 1))) {
      EmitPending();
      return ReadDigits(i + 1, currency, false);
    }
    if (const TimeUnit unit = TimeUnitReading(c);
        !unit.kana.empty() && IsListedUnit(i)) {
      EmitPending();
      writer_.StartWord();
      writer_.Append(unit.kana, WordRole::Dictionary,
                     std::string(unit.feature));
      return i + 1;
    }
    if (c < 0x80 || c == U'〜') return ReadSign(i);
    if (const std::optional<Pause> pause = PunctuationPause(c)) {
      EmitPending();
      if (*pause == Pause::None) {
        writer_.StartWord();
      } else {
        writer_.AddPause(*pause);
      }
      return i + 1;
    }
    if (IsForeignLetter(c)) return ReadForeignScript(i);
    return ReadJapanese(i);
  }

  // A run of letters of a script the reading cannot say, with the marks,
  // spaces and signs between its words: its script's name, once.
  std::size_t ReadForeignScript(std::size_t i) {
    EmitPending();
    const std::u32string_view name = ScriptName(text_[i]);
    std::size_t end = i + 1;
    std::size_t next = end;  // past spaces and signs that may follow
    while (next < text_.size()) {
      const char32_t c = text_[next];
      if ((IsForeignLetter(c) && ScriptName(c) == name) ||
          (c >= 0x300 && IsCombiningMark(c))) {
        end = ++next;
      } else if (c == U' ' || ClassOf(c) == CharacterClass::Punctuation) {
        ++next;
      } else {
        break;
      }
      if (c == U'\n' ||
          PunctuationPause(c).value_or(Pause::None) != Pause::None) {
        break;
      }
    }
    SayName(name, i, end);
    return end;
  }

  // Says `name` for the text from `begin` to `end`, unless the same name
  // was said for the text right before (with only spaces between).
  void SayName(std::u32string_view name, std::size_t begin, std::size_t end) {
    std::size_t back = begin;
    while (back > lastNameEnd_ && text_[back - 1] == U' ') --back;
    if (!(name == lastName_ && back == lastNameEnd_)) Word(name);
    lastName_ = name;
    lastNameEnd_ = end;
  }

  // Whether the unit kanji at `i` is an item of its own in a list of such
  // units: 年、月、日 or 時・分・秒, the first maybe after a particle and the
  // last before one (日付の年、月、日を). Alone, or in a word, it is a word
  // (年を取る トシ, 年月日).
  bool IsListedUnit(std::size_t i) const {
    return UnitItemEnds(i, true) &&
           ((UnitItemStarts(i, false) && UnitAcross(i, -1)) ||
            (UnitItemStarts(i, true) && UnitAcross(i, +1)));
  }

  std::size_t SkipSpacesBack(std::size_t k) const {
    while (k > 0 && text_[k - 1] == U' ') --k;
    return k;
  }
  std::size_t SkipSpaces(std::size_t k) const {
    while (At(k) == U' ') ++k;
    return k;
  }
  static bool IsHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }
  static bool IsItemBoundary(char32_t c) {
    return c == 0 || c == U'\n' || SeparatesListItems(c) ||
           PunctuationPause(c).has_value();
  }
  // Whether the unit at `i` starts an item: after a boundary, or (with
  // `orParticle`) after a particle.
  bool UnitItemStarts(std::size_t i, bool orParticle) const {
    const std::size_t k = SkipSpacesBack(i);
    const char32_t left = k > 0 ? text_[k - 1] : 0;
    return IsItemBoundary(left) || (orParticle && IsHiragana(left));
  }
  bool UnitItemEnds(std::size_t i, bool orParticle) const {
    const char32_t right = At(SkipSpaces(i + 1));
    return IsItemBoundary(right) || (orParticle && IsHiragana(right));
  }
  // Whether a separator and a unit item of its own stand next to `i` on
  // the left (`side` -1) or the right (+1): 月 in 年、月 but not 年 in
  // 年、年齢.
  bool UnitAcross(std::size_t i, int side) const {
    if (side < 0) {
      const std::size_t k = SkipSpacesBack(i);
      if (k == 0 || !SeparatesListItems(text_[k - 1])) return false;
      const std::size_t u = SkipSpacesBack(k - 1);
      return u > 0 && !TimeUnitReading(text_[u - 1]).kana.empty() &&
             UnitItemStarts(u - 1, true);
    }
    const std::size_t k = SkipSpaces(i + 1);
    if (!SeparatesListItems(At(k))) return false;
    const std::size_t u = SkipSpaces(k + 1);
    return !TimeUnitReading(At(u)).kana.empty() && UnitItemEnds(u, true);
  }

  // ASCII signs, spaces and line breaks, and the wave dash.
  std::size_t ReadSign(std::size_t i) {
    const char32_t c = text_[i];
    const char32_t before = i > 0 ? text_[i - 1] : 0;
    const char32_t after = At(i + 1);
    if (pending_ && c == U' ') {
      // 7 月, 6 つ: a space between a number and its counter, as man pages
      // and translated programs write them, is not heard.
      std::size_t next = i;
      while (At(next) == U' ') ++next;
      if (At(next) >= 0x80) {
        const CounterRule* counter =
            MatchCounter(std::u32string_view(text_).substr(next));
        if (counter && !counter->surface.empty()) return next;
      }
    }
    if (pending_ && IsRangeMark(c) && IsAsciiDigit(after)) {
      EmitPending();
      writer_.Append(U"カラ", WordRole::Particle);  // 3〜5 サンカラゴ
      return i + 1;
    }
    EmitPending();
    switch (c) {
      case U'\n':
        writer_.AddPause(Pause::Sentence);
        return i + 1;
      case U'.':
        if (after == 0 || after == U' ' || after == U'\n' || after >= 0x80) {
          writer_.AddPause(Pause::Sentence);
        } else {
          writer_.StartWord();
        }
        return i + 1;
      case U',':
      case U':':
      case U';':
        writer_.AddPause(Pause::Clause);
        return i + 1;
      case U'!':
        writer_.AddPause(Pause::Exclamation);
        return i + 1;
      case U'?':
        writer_.AddPause(Pause::Question);
        return i + 1;
      case U'-':
      case U'+':
        if (IsAsciiDigit(after) && !IsAsciiAlnum(before)) {
          writer_.StartWord();
          writer_.Append(c == U'-' ? U"マイナス" : U"プラス", WordRole::Noun);
          return ReadDigits(i + 1, nullptr, true);
        }
        if (c == U'-' && IsAsciiDigit(before) && IsAsciiDigit(after)) {
          writer_.Append(U"ノ", WordRole::Particle);  // 090-1234 ...ゼロノ
          writer_.StartWord();
          hyphenJoins_ = true;
          return i + 1;
        }
        if (c == U'+') Word(U"プラス");
        writer_.StartWord();
        return i + 1;
      case U'%':
        Word(U"パーセント");
        return i + 1;
      case U'&':
        Word(U"アンド");
        return i + 1;
      case U'=':
        Word(U"イコール");
        return i + 1;
      case U'@':
        Word(U"アット");
        return i + 1;
      case U'$':
        Word(U"ドル");
        return i + 1;
      case U'<':
        Word(U"ショーナリ");
        return i + 1;
      case U'>':
        Word(U"ダイナリ");
        return i + 1;
      case U'|':
        Word(U"タテセン");
        return i + 1;
      case U'(':
        if (const std::u32string_view day = WeekdayName(after);
            !day.empty() && At(i + 2) == U')') {
          Word(day);  // 4月1日（水） シガツ ツイタチ スイヨービ
          return i + 3;
        }
        writer_.StartWord();
        return i + 1;
      case U'~':
      case U'〜':
        if (!writer_.WordIsEmpty() && IsKana(before)) {
          writer_.Append(U"ー");  // ね〜 ネー
        } else {
          writer_.StartWord();
        }
        return i + 1;
      default:
        writer_.StartWord();
        return i + 1;
    }
  }

  // A Latin word from `i`: letters with hyphens, dots and apostrophes
  // between them.
  std::size_t ReadLatin(std::size_t i) {
    EmitPending();
    std::size_t end = i;
    while (end < text_.size()) {
      if (IsAsciiLetter(text_[end])) {
        ++end;
      } else if ((text_[end] == U'-' || text_[end] == U'.' ||
                  text_[end] == U'\'') &&
                 IsAsciiLetter(At(end + 1)) && end > i) {
        ++end;
      } else {
        break;
      }
    }
    const std::u32string_view word =
        std::u32string_view(text_).substr(i, end - i);
    writer_.StartWord();
    spellDigits_ = false;
    if (IsLaughter(word, i)) {
      writer_.Append(U"ワラ");
    } else {
      const std::u32string kana = ReadLatinWord(word, aids_.latin);
      // A dictionary's word keeps its accent (アイフォーン 3/5, NHK 5/7),
      // one word even where espeak-ng is given its letters apart.
      if (std::string feature = LatinWordFeature(word, kana, aids_.latin);
          !feature.empty()) {
        std::u32string said = kana;
        std::erase(said, U' ');
        feature = WithSpelledAccent(word, kana, std::move(feature));
        writer_.AppendRead(kana, {{std::move(said), WordRole::Dictionary,
                                   std::move(feature), std::u32string(word)}});
      } else if (std::vector<LatinWordPart> parts =
                     LatinWordParts(word, kana, aids_.latin);
                 !parts.empty()) {
        // A compound of entries (GitHub = Git + Hub): one word of parts
        // with their accents, which the accent step joins.
        std::vector<SpokenWord> words;
        for (LatinWordPart& part : parts) {
          const WordRole role =
              part.feature.empty() ? WordRole::Noun : WordRole::Dictionary;
          words.push_back({std::move(part.kana),
                           role,
                           std::move(part.feature),
                           {},
                           !words.empty()});
        }
        writer_.AppendRead(kana, std::move(words));
      } else if (std::string ruled = RuleAccentFeature(word, kana);
                 !ruled.empty()) {
        // A word no dictionary knows: the loanword accent rule (フォ]ーマット)
        // or that of spelled letters (エヌエスシ]ーディー).
        std::u32string said = kana;
        std::erase(said, U' ');
        writer_.AppendRead(kana, {{std::move(said), WordRole::Dictionary,
                                   std::move(ruled), std::u32string(word)}});
      } else {
        writer_.Append(kana);
      }
    }
    if (At(end) == U'#' && !IsAsciiAlnum(At(end + 1))) {
      writer_.Append(U"シャープ");  // C#, F#
      ++end;
    }
    if (IsIsbn(word)) spellDigits_ = true;
    if (!IsLaughter(word, i) &&
        std::all_of(word.begin(), word.end(), IsAsciiLetter)) {
      MarkCutsInLongUnit(i, end, kLongestReadLatinWord + 1);
    }
    return end;
  }

  // www, or a w after Japanese text: laughter, not letters.
  bool IsLaughter(std::u32string_view word, std::size_t i) const {
    if (word.find_first_not_of(U"wW") != std::u32string_view::npos) {
      return false;
    }
    const char32_t before = i > 0 ? text_[i - 1] : 0;
    return word.size() >= 2 || before >= 0x80;
  }

  static bool IsIsbn(std::u32string_view word) {
    return word == U"ISBN" || word == U"isbn";
  }

  // The emoji at `i` read by name, once for a run of the same one;
  // returns where the next thing starts, or 0 for no emoji.
  std::size_t ReadEmoji(std::size_t i) {
    const std::u32string_view rest = std::u32string_view(text_).substr(i);
    const EmojiNames::Match match = aids_.emoji->Find(rest);
    if (!match.length) return 0;
    std::size_t end = i + match.length;
    while (end < text_.size()) {
      std::size_t next = end;
      while (next < text_.size() &&
             (text_[next] == kZeroWidthJoiner || IsSkinTone(text_[next]))) {
        ++next;
      }
      const EmojiNames::Match again =
          aids_.emoji->Find(std::u32string_view(text_).substr(next));
      if (!again.length || again.name != match.name) break;
      end = next + again.length;
    }
    EmitPending();
    // The name is Japanese text: read it as any other, emoji left out.
    ReadingAids nameAids = aids_;
    nameAids.emoji = nullptr;
    Reader nameReader(analyze_, nameAids, true);
    const std::string name = nameReader.ReadFolded(std::u32string(match.name));
    const std::u32string kana = utf8::utf8to32(name);
    writer_.StartWord();
    writer_.AppendRead(kana, nameReader.writer_.TakeWords());
    writer_.StartWord();
    return end;
  }

  void Word(std::u32string_view kana) {
    writer_.StartWord();
    writer_.Append(kana);
    writer_.StartWord();
  }

  // A number in ASCII digits at `i`, with what follows it: a time, a per
  // cent sign, or (in the Japanese run after it) a counter.
  std::size_t ReadDigits(std::size_t i, const CounterRule* currency,
                         bool joinsWord) {
    EmitPending();
    ScannedNumber scanned = ScanDigits(std::u32string_view(text_).substr(i));
    if (!hyphenJoins_ && (spellDigits_ || IsPostalCode(i))) {
      // 〒100-0001, ISBN 978-4-...: every group digit by digit.
      telephoneNumber_ = true;
      hyphenJoins_ = true;
      scanned.number.hasFraction = false;
    }
    spellDigits_ = false;
    if (hyphenJoins_ && telephoneNumber_ && !scanned.number.hasFraction) {
      // A later group of a telephone number: digits as written.
      scanned.number = WrittenNumber{};
      scanned.number.digitByDigit = true;
      scanned.number.integer.clear();
      scanned.length = 0;
      while (IsAsciiDigit(At(i + scanned.length))) {
        scanned.number.integer += static_cast<char>(At(i + scanned.length));
        ++scanned.length;
      }
    } else if (!hyphenJoins_) {
      // 090-1234-5678: a first group with a leading zero.
      telephoneNumber_ = scanned.number.digitByDigit;
    }
    hyphenJoins_ = false;
    std::size_t next = i + scanned.length;
    const WrittenNumber& number = scanned.number;
    if (number.digitByDigit && At(next) != U'-' &&
        (i == 0 || text_[i - 1] != U'-')) {
      MarkCutsInLongUnit(i, next, kMaxValueDigits + 1);
    }
    const bool plainInteger =
        !number.hasFraction && !number.digitByDigit && !currency;

    // 1⁄2 (½) ニブンノイチ: the denominator first.
    if (plainInteger && At(next) == U'\u2044' && IsAsciiDigit(At(next + 1))) {
      const ScannedNumber denominator =
          ScanDigits(std::u32string_view(text_).substr(next + 1));
      if (!joinsWord) writer_.StartWord();
      AppendNumber(denominator.number, MatchCounter(kFractionCounter));
      AppendNumber(number, nullptr);
      return next + 1 + denominator.length;
    }
    // 10:30 ジュージサンジュップン, 10:30 PM ゴゴ ジュージサンジュップン
    if (plainInteger && scanned.length <= 2 && At(next) == U':' &&
        IsAsciiDigit(At(next + 1)) && IsAsciiDigit(At(next + 2)) &&
        !IsAsciiDigit(At(next + 3))) {
      const HalfDay half = HalfDayAt(next + 3);
      if (half.length) Word(half.kana);
      if (!joinsWord) writer_.StartWord();
      AppendNumber(number, MatchCounter(U"時"));
      WrittenNumber minutes;
      minutes.integer = std::string(1, static_cast<char>(At(next + 1))) +
                        static_cast<char>(At(next + 2));
      if (minutes.integer[0] == '0') minutes.integer.erase(0, 1);
      if (minutes.integer != "0") {
        AppendNumber(minutes, MatchCounter(U"分"));
      }
      return next + 3 + half.length;
    }
    // 1/2 ニブンノイチ; 2026/1/2 and 12/25 dates.
    if (plainInteger && At(next) == U'/' && IsAsciiDigit(At(next + 1)) &&
        (i == 0 || !(IsAsciiAlnum(text_[i - 1]) || text_[i - 1] == U'.' ||
                     text_[i - 1] == U'/'))) {
      if (const std::size_t end =
              ReadSlashedNumbers(i, number, next, joinsWord))
        return end;
    }
    if (!currency && At(next) == U'%') {
      if (!joinsWord) writer_.StartWord();
      AppendNumber(number, MatchCounter(U"%"));
      return next + 1;
    }
    // 10 MB as 10MB; a letter alone after a space (3 m, 2 g) may as well
    // be a word of its own.
    const std::size_t unitStart = At(next) == U' ' &&
                                          IsAsciiLetter(At(next + 1)) &&
                                          IsAsciiLetter(At(next + 2))
                                      ? next + 1
                                      : next;
    if (!currency && IsAsciiLetter(At(unitStart))) {
      // A unit: 10kg ジッキログラム, 5GB ゴギガバイト.
      std::size_t end = unitStart;
      while (IsAsciiLetter(At(end))) ++end;
      const std::u32string_view letters =
          std::u32string_view(text_).substr(unitStart, end - unitStart);
      const CounterRule* unit = MatchCounter(letters);
      if (unit && unit->surface.size() == letters.size()) {
        if (!joinsWord) writer_.StartWord();
        // The folding wrote a superscript power as の2乗.
        const bool squareOrCube =
            At(end) == U'の' && (At(end + 1) == U'2' || At(end + 1) == U'3') &&
            At(end + 2) == U'乗';
        if (squareOrCube && letters.back() == U'm') {
          // 100m² ヒャクヘーホーメートル
          AppendNumber(number, nullptr);
          writer_.Append(
              std::u32string(At(end + 1) == U'2' ? U"ヘーホー" : U"リッポー") +
                  std::u32string(unit->plain),
              WordRole::Counter);
          return end + 3;
        }
        AppendNumber(number, unit);
        // 10KB/s キロバイト毎秒, 60km/h キロメートル毎時
        if (At(end) == U'/' && (At(end + 1) == U's' || At(end + 1) == U'h') &&
            !IsAsciiAlnum(At(end + 2))) {
          writer_.Append(At(end + 1) == U's' ? U"マイビョー" : U"マイジ",
                         WordRole::Counter);
          return end + 2;
        }
        return end;
      }
    }
    pending_ = PendingNumber{number, currency, joinsWord};
    return next;
  }

  struct HalfDay {
    std::u32string_view kana;
    std::size_t length = 0;  // of the mark, spaces before it included
  };

  // am, PM, a.m. after a time at `i` (one space before it allowed).
  HalfDay HalfDayAt(std::size_t i) const {
    const std::size_t start = At(i) == U' ' ? i + 1 : i;
    const char32_t first = At(start) | 0x20;  // lower case
    if (first != U'a' && first != U'p') return {};
    std::size_t end = start + 1;
    if (At(end) == U'.') ++end;
    if ((At(end) | 0x20) != U'm') return {};
    ++end;
    if (At(end) == U'.' && At(start + 1) == U'.') ++end;
    if (IsAsciiAlnum(At(end))) return {};
    return {first == U'a' ? U"ゴゼン" : U"ゴゴ", end - i};
  }

  // Numbers with slashes from `i` (the first read as `first`, its slash at
  // `slash`): a year, month and day, a month and day, or a fraction; 0
  // when they are none of these (a ratio, a path) and are read as before.
  std::size_t ReadSlashedNumbers(std::size_t i, const WrittenNumber& first,
                                 std::size_t slash, bool joinsWord) {
    auto digitsAt = [this](std::size_t k) {
      std::size_t end = k;
      while (IsAsciiDigit(At(end))) ++end;
      return end;
    };
    auto value = [this](std::size_t from, std::size_t to) {
      long v = 0;
      for (std::size_t k = from; k < to && v < 100000; ++k)
        v = v * 10 + static_cast<long>(At(k) - U'0');
      return v;
    };
    auto plain = [](long v) {
      WrittenNumber n;
      n.integer = std::to_string(v);
      return n;
    };
    auto ends = [this](std::size_t k) {
      return !IsAsciiAlnum(At(k)) && At(k) != U'/' &&
             !(At(k) == U'.' && IsAsciiDigit(At(k + 1)));
    };
    const std::size_t secondEnd = digitsAt(slash + 1);
    const long a = value(i, slash), b = value(slash + 1, secondEnd);
    if (slash - i == 4 && At(secondEnd) == U'/' &&
        IsAsciiDigit(At(secondEnd + 1))) {
      const std::size_t thirdEnd = digitsAt(secondEnd + 1);
      const long c = value(secondEnd + 1, thirdEnd);
      if (b < 1 || b > 12 || c < 1 || c > 31 || !ends(thirdEnd)) return 0;
      if (!joinsWord) writer_.StartWord();
      AppendNumber(first, MatchCounter(U"年"));
      writer_.StartWord();
      AppendNumber(plain(b), MatchCounter(U"月"));
      writer_.StartWord();
      AppendNumber(plain(c), MatchCounter(U"日"));
      return thirdEnd;
    }
    if (!ends(secondEnd) || secondEnd - slash > 3 || slash - i > 3) return 0;
    if (!joinsWord) writer_.StartWord();
    if (a < b && b <= 10) {
      AppendNumber(plain(b), nullptr);
      writer_.Append(U"ブンノ", WordRole::Counter);
      AppendNumber(first, nullptr);
      return secondEnd;
    }
    if (a < 1 || a > 12 || b < 1 || b > 31) return 0;
    AppendNumber(first, MatchCounter(U"月"));
    writer_.StartWord();
    AppendNumber(plain(b), MatchCounter(U"日"));
    return secondEnd;
  }

  // Three digits, a hyphen and four digits, alone: a postal code.
  bool IsPostalCode(std::size_t i) const {
    if (i > 0 && (IsAsciiAlnum(text_[i - 1]) || text_[i - 1] == U'-')) {
      return false;
    }
    for (std::size_t k = 0; k < 8; ++k) {
      const char32_t c = At(i + k);
      if (k == 3 ? c != U'-' : !IsAsciiDigit(c)) return false;
    }
    return !IsAsciiDigit(At(i + 8)) && At(i + 8) != U'-' && At(i) != U'0';
  }

  // Reads the waiting number without a counter after it.
  void EmitPending() {
    if (!pending_) return;
    PendingNumber pending = std::move(*pending_);
    pending_.reset();
    if (!pending.joinsWord) writer_.StartWord();
    AppendNumber(pending.number, pending.counter);
  }

  void EmitNumber(const WrittenNumber& number, const CounterRule* counter,
                  bool joinsWord) {
    const bool afterMonth = writer_.MonthJustRead();
    if (!joinsWord) writer_.StartWord();
    AppendNumber(number, counter, afterMonth);
    if (counter && counter->month) writer_.SetMonthJustRead();
  }

  // A number and its counter: the numeral and the counter are two spoken
  // words, cut where the counter's sound change starts (サン|ボン, イ|ッポン),
  // so that the counter's accent rule applies; a reading that changes
  // from its first kana and does not end in the counter's kana (ツイタチ)
  // is one word.
  void AppendNumber(const WrittenNumber& number, const CounterRule* counter,
                    bool afterMonth = false) {
    const std::u32string full = ReadNumber(number, counter, afterMonth);
    if (!counter) {
      writer_.Append(full, WordRole::Numeral);
      return;
    }
    const std::u32string bare = ReadNumber(number, nullptr, afterMonth);
    std::size_t cut = 0;
    while (cut < full.size() && cut < bare.size() && full[cut] == bare[cut]) {
      ++cut;
    }
    while (cut > 0 && cut < full.size() &&
           CountMorae(full.substr(cut, 1)) == 0) {
      --cut;  // a small kana stays with its mora
    }
    if (cut == 0) {
      // 7時 シチジ: the numeral is read otherwise before this counter; the
      // counter is still its usual kana at the end.
      for (std::u32string_view kana :
           {counter->plain, counter->afterSokuon, counter->afterN}) {
        if (!kana.empty() && kana.size() < full.size() &&
            std::u32string_view(full).ends_with(kana)) {
          cut = full.size() - kana.size();
          break;
        }
      }
    }
    if (cut == 0 || cut == full.size()) {
      writer_.Append(full, WordRole::Numeral);
      return;
    }
    writer_.Append(std::u32string_view(full).substr(0, cut), WordRole::Numeral);
    writer_.Append(std::u32string_view(full).substr(cut), WordRole::Counter,
                   CounterFeature(*counter));
  }

  // The dictionary's features for a counter, as it has them after a
  // numeral (三本: 本 名詞,接尾,助数詞 with its chain rule), or empty.
  const std::string& CounterFeature(const CounterRule& counter) {
    const std::u32string surface(counter.surface);
    if (const auto known = counterFeatures_.find(surface);
        known != counterFeatures_.end()) {
      return known->second;
    }
    std::u32string probe = U"三";
    for (char32_t c : surface) {
      probe += ToFullWidth(c);
    }
    std::string feature;
    for (const Morpheme& m : analyze_(probe)) {
      if (m.begin == 1 && m.end == probe.size()) feature = m.feature;
    }
    return counterFeatures_.emplace(surface, std::move(feature)).first->second;
  }

  static bool EndsOnBoundary(const std::vector<Morpheme>& morphemes,
                             std::size_t from, std::size_t position) {
    for (std::size_t k = from; k < morphemes.size(); ++k) {
      if (morphemes[k].end == position) return true;
      if (morphemes[k].end > position) return false;
    }
    return false;
  }

  // The counter at `position` of the run, when it ends where a morpheme
  // ends (so 3日本人 is not read as 3日 + 本人); 分の only before a number.
  const CounterRule* CounterAt(std::u32string_view run,
                               const std::vector<Morpheme>& morphemes,
                               std::size_t from, std::size_t position) const {
    const CounterRule* rule = MatchCounter(run.substr(position));
    if (rule && rule->surface == kFractionCounter) {
      const std::size_t after =
          static_cast<std::size_t>(run.data() - text_.data()) + position +
          rule->surface.size();
      if (!IsAsciiDigit(At(after)) &&
          !(IsKanjiNumeral(At(after)) && At(after) != U'〇')) {
        rule = MatchCounter(rule->surface.substr(0, 1));
      }
    }
    if (!rule || rule->surface.empty() ||
        !EndsOnBoundary(morphemes, from, position + rule->surface.size())) {
      return nullptr;
    }
    return rule;
  }

  // Where a run from `begin` to `end` is cut for the analyser: MeCab takes
  // time quadratic in the length of a run of one kind of letter (its
  // unknown-word grouping), so a long run is cut where the kind of letter
  // changes, or else where it must.
  std::size_t RunEnd(std::size_t begin, std::size_t end) const {
    if (end - begin <= kLongestRun) return end;
    auto kind = [](char32_t c) {
      if (c >= 0x3041 && c <= 0x309F) return 1;  // hiragana
      if (c >= 0x30A0 && c <= 0x30FF) return 2;  // katakana
      if (c >= 0x4E00 && c <= 0x9FFF) return 3;  // kanji
      return 0;
    };
    const std::size_t limit = begin + kLongestRun;
    for (std::size_t cut = limit; cut > begin + kLongestRun / 2; --cut) {
      if (kind(text_[cut - 1]) != kind(text_[cut])) return cut;
    }
    return limit;
  }

  static constexpr std::size_t kLongestRun = 200;

  // What the analyser is shown before a run that follows ASCII digits or
  // letters (and spaces), as the dictionary would see them: a numeral or a
  // full-width letter (2 から 4: から a particle, not a conjunction; a と b:
  // と a particle). Nothing before any other run.
  char32_t ContextBefore(std::size_t i) const {
    while (i > 0 && text_[i - 1] == U' ') --i;
    if (i == 0) return 0;
    if (IsAsciiDigit(text_[i - 1])) return U'三';
    if (IsAsciiLetter(text_[i - 1])) return U'Ａ';
    return 0;
  }

  // The run analysed behind `context`, which is then left out (7時に: 時 a
  // counter after 三, not 時に "at times"; 5時頃 ゴロ, not 時 トキ and 頃
  // コロ); as it stands when the context joins the word after it (三日本人
  // as 三日 本人).
  std::vector<Morpheme> AnalyzeInContext(std::u32string_view run,
                                         char32_t context) {
    if (context == 0) return analyze_(run);
    std::vector<Morpheme> morphemes =
        analyze_(std::u32string(1, context) + std::u32string(run));
    // 三つ as one word: its つ is the counter, cut off as a word of its own
    // (1つの ヒトツノ; alone, つの would be 角).
    if (!morphemes.empty() && morphemes[0].begin == 0 &&
        morphemes[0].end == 2 && run[0] == U'つ') {
      morphemes.insert(morphemes.begin(), Morpheme{morphemes[0]});
      morphemes[0].end = 1;
      morphemes[1].begin = 1;
    }
    if (morphemes.empty() || morphemes[0].begin != 0 || morphemes[0].end != 1) {
      return analyze_(run);
    }
    morphemes.erase(morphemes.begin());
    for (Morpheme& m : morphemes) {
      if (m.begin == 0) return analyze_(run);
      --m.begin;
      --m.end;
    }
    return morphemes;
  }

  std::size_t ReadJapanese(std::size_t i) {
    std::size_t end = i;
    while (end < text_.size()) {
      const char32_t c = text_[end];
      if (c < 0x80 || c == U'〜' || PunctuationPause(c) ||
          (CurrencyCounter(c) && IsAsciiDigit(At(end + 1))) ||
          IsForeignLetter(c)) {
        break;
      }
      // Emoji and marks that Step reads itself.
      if (end > i &&
          (IsDecorationMark(c) || c == U'〒' || c == kZeroWidthJoiner ||
           IsSkinTone(c) || (aids_.emoji && MayStartEmoji(c)) ||
           (!TimeUnitReading(c).kana.empty() && IsListedUnit(end)))) {
        break;
      }
      ++end;
    }
    end = RunEnd(i, end);
    const std::u32string_view run =
        std::u32string_view(text_).substr(i, end - i);
    std::vector<Morpheme> morphemes = AnalyzeInContext(run, ContextBefore(i));
    spellDigits_ = false;
    // Keep only well-formed morphemes in text order.
    std::size_t covered = 0;
    std::erase_if(morphemes, [&](const Morpheme& m) {
      if (m.begin < covered || m.end <= m.begin || m.end > run.size()) {
        return true;
      }
      covered = m.end;
      return false;
    });
    FixKnownMisreadings(run, morphemes);
    ReadRun(run, morphemes);
    return end;
  }

  void ReadRun(std::u32string_view run, const std::vector<Morpheme>& ms) {
    std::size_t k = 0;
    if (pending_) {
      PendingNumber pending = std::move(*pending_);
      pending_.reset();
      const CounterRule* counter =
          pending.counter ? pending.counter : CounterAt(run, ms, 0, 0);
      EmitNumber(pending.number, counter, pending.joinsWord);
      if (counter && !pending.counter) {
        while (k < ms.size() && ms[k].end <= counter->surface.size()) ++k;
      }
    }
    MorphemeKind previous = MorphemeKind::Content;
    while (k < ms.size()) {
      const Morpheme& m = ms[k];
      if (const std::size_t used = ReadKanjiNumber(run, ms, k)) {
        k += used;
        previous = MorphemeKind::Noun;
        if (k < ms.size()) {
          MarkCut(RunStart(run) + ms[k].begin, CutBefore(ms[k]));
        }
        continue;
      }
      const std::u32string_view surface = run.substr(m.begin, m.end - m.begin);
      // A long-vowel mark the dictionary cut off (ター as タ + ー) lengthens
      // the word before it.
      const MorphemeKind kind =
          surface.starts_with(U'ー') ? MorphemeKind::Attached : m.kind;
      switch (kind) {
        case MorphemeKind::Attached:
          break;
        case MorphemeKind::Noun:
        case MorphemeKind::Number:
          if (previous != MorphemeKind::Noun &&
              previous != MorphemeKind::Prefix) {
            writer_.StartWord();
          }
          break;
        case MorphemeKind::Content:
          if (previous != MorphemeKind::Prefix) writer_.StartWord();
          break;
        case MorphemeKind::Prefix:
        case MorphemeKind::Symbol:
          writer_.StartWord();
          break;
      }
      if (!HasKana(m.pronunciation) && !HasKana(surface)) {
        NameUnread(surface, RunStart(run) + m.begin);
      } else if (!m.pronunciation.empty()) {
        writer_.Append(
            m.pronunciation,
            m.feature.empty() ? WordRole::Noun : WordRole::Dictionary,
            m.feature, surface);
        if (surface.ends_with(U'月') &&
            (m.pronunciation.ends_with(U"ガツ") ||
             m.pronunciation.ends_with(U"ゲツ") || surface == U"毎月")) {
          // 四月 as one word, 来月, 毎月: 四月一日 ツイタチ
          writer_.SetMonthJustRead();
        }
      } else {
        std::u32string kana;
        for (char32_t c : surface) {
          if (IsKana(c)) kana += c;
        }
        writer_.Append(kana);
      }
      previous = kind == MorphemeKind::Number ? MorphemeKind::Noun : kind;
      ++k;
      if (k < ms.size()) MarkCut(RunStart(run) + ms[k].begin, CutBefore(ms[k]));
    }
  }

  static bool HasKana(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), IsKana);
  }

  // Names what nothing reads in a morpheme: each run of the same kind of
  // character once (𠮷 カンジ, ∮ スーガクキゴー); punctuation stays silent.
  void NameUnread(std::u32string_view surface, std::size_t begin) {
    for (std::size_t k = 0; k < surface.size(); ++k) {
      const std::u32string_view name = UnreadableName(surface[k]);
      if (name.empty()) {
        writer_.StartWord();
        continue;
      }
      SayName(name, begin + k, begin + k + 1);
    }
  }

  std::size_t RunStart(std::u32string_view run) const {
    return static_cast<std::size_t>(run.data() - text_.data());
  }

  // Between phrases before a morpheme that starts one, else between words.
  static ReadingCut CutBefore(const Morpheme& m) {
    return m.kind == MorphemeKind::Attached ? kCutBetweenWords
                                            : kCutBetweenPhrases;
  }

  // Reads kanji numerals that start at morpheme `k`, with a counter after
  // them, and returns how many morphemes that used (0 for none).
  std::size_t ReadKanjiNumber(std::u32string_view run,
                              const std::vector<Morpheme>& ms, std::size_t k) {
    auto isNumeral = [&](const Morpheme& m) {
      if (m.kind != MorphemeKind::Number) return false;
      for (std::size_t p = m.begin; p < m.end; ++p) {
        if (!IsKanjiNumeral(run[p])) return false;
      }
      return true;
    };
    // Longer runs of numerals are no number: they are read as MeCab reads
    // them (and the bound keeps a long run from being scanned again and
    // again).
    constexpr std::size_t kLongestNumeral = 32;
    std::size_t last = k;
    while (last < ms.size() && ms[last].end - ms[k].begin <= kLongestNumeral &&
           (last == k || ms[last].begin == ms[last - 1].end) &&
           isNumeral(ms[last])) {
      ++last;
    }
    if (last == k) return 0;
    const std::size_t begin = ms[k].begin;
    const std::size_t end = ms[last - 1].end;
    const ScannedNumber scanned =
        ScanKanjiNumerals(run.substr(begin, end - begin));
    if (scanned.length != end - begin) return 0;
    const CounterRule* counter = CounterAt(run, ms, last, end);
    EmitNumber(scanned.number, counter, false);
    std::size_t used = last - k;
    if (counter) {
      while (k + used < ms.size() &&
             ms[k + used].end <= end + counter->surface.size()) {
        ++used;
      }
    }
    return used;
  }

  const MorphemeAnalyzer& analyze_;
  const ReadingAids& aids_;
  std::u32string text_;
  PhraseWriter writer_;
  std::optional<PendingNumber> pending_;
  std::map<std::u32string, std::string> counterFeatures_;
  // The last name said for text that cannot be read, and where that text
  // ended.
  std::u32string_view lastName_;
  std::size_t lastNameEnd_ = 0;
  // Where the text may be cut, by code point; null unless asked for.
  std::vector<std::uint8_t>* cuts_ = nullptr;
  bool hyphenJoins_ = false;      // a hyphen between digits came last
  bool telephoneNumber_ = false;  // the digit groups are read one by one
  bool spellDigits_ = false;      // after 〒 or ISBN
};

}  // namespace

std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze) {
  return ComposeReading(text, analyze, ReadingAids{});
}

std::string ComposeReading(std::u16string_view text,
                           const MorphemeAnalyzer& analyze,
                           const ReadingAids& aids) {
  Reader reader(analyze, aids, false);
  return reader.Read(text);
}

std::vector<SpokenWord> ComposeSpokenWords(std::u16string_view text,
                                           const MorphemeAnalyzer& analyze,
                                           const ReadingAids& aids) {
  Reader reader(analyze, aids, true);
  return reader.ReadWords(text);
}

std::vector<std::uint8_t> ComposeReadingCuts(std::u16string_view text,
                                             const MorphemeAnalyzer& analyze,
                                             const ReadingAids& aids) {
  Reader reader(analyze, aids, false);
  return reader.ReadCuts(text);
}
