/*
 * Turns ASCII signs and Japanese punctuation into pauses, words, particles or plain phrase breaks.
 * ReadSign hands ASCII and the wave dash to ReadAsciiSign and judges other characters by
 * PunctuationPause; it returns the index after the text used, or 0 for a character that is not its
 * own. ReadAsciiSign looks at state.pending first, because a space or range mark can still belong
 * to a number not yet said. After that the number is emitted, and the pause table, the word table
 * and the switch are tried in turn.
 */
#include "common/CharacterClasses.h"
#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

// ASCII signs heard as a pause.
struct SignPause {
  char32_t sign;
  Pause pause;
};
constexpr SignPause kSignPauses[] = {
    {U'\n', Pause::Sentence},   {U',', Pause::Clause},
    {U':', Pause::Clause},      {U';', Pause::Clause},
    {U'!', Pause::Exclamation}, {U'?', Pause::Question},
};

// ASCII signs said as a word of their own.
struct SignWord {
  char32_t sign;
  std::u32string_view kana;
};
constexpr SignWord kSignWords[] = {
    {U'%', U"パーセント"}, {U'&', U"アンド"},   {U'=', U"イコール"},
    {U'@', U"アット"},     {U'$', U"ドル"},     {U'<', U"ショーナリ"},
    {U'>', U"ダイナリ"},   {U'|', U"タテセン"},
};

bool IsRangeMark(char32_t c) { return c == U'~' || c == U'〜'; }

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

// ASCII signs, spaces and line breaks, and the wave dash.
std::size_t ReadAsciiSign(TextReadingState& state, std::size_t i) {
  const char32_t c = state.text[i];
  const char32_t before = i > 0 ? state.text[i - 1] : 0;
  const char32_t after = state.At(i + 1);
  if (state.pending && c == U' ') {
    // 7 月, 6 つ: a space between a number and its counter, as man pages
    // and translated programs write them, is not heard.
    std::size_t next = i;
    while (state.At(next) == U' ') ++next;
    // Only a counter outside ASCII is looked for. Returning before EmitPending leaves the number
    // waiting, so that it is said together with that counter.
    if (state.At(next) >= 0x80) {
      const CounterRule* counter =
          MatchCounter(std::u32string_view(state.text).substr(next));
      if (counter && !counter->surface.empty()) return next;
    }
  }
  if (state.pending && IsRangeMark(c) && IsAsciiDigit(after)) {
    state.EmitPending();
    state.writer.Append(U"カラ", WordRole::Particle);  // 3〜5 サンカラゴ
    return i + 1;
  }
  // The number has to be written before the pause or word of the sign that follows it.
  state.EmitPending();
  for (const SignPause& sign : kSignPauses) {
    if (sign.sign == c) {
      state.writer.AddPause(sign.pause);
      return i + 1;
    }
  }
  for (const SignWord& sign : kSignWords) {
    if (sign.sign == c) {
      state.AddPhrase(sign.kana);
      return i + 1;
    }
  }
  switch (c) {
    case U'.':
      // A dot inside a name, as in file.txt, only separates words; before a space, a line break,
      // Japanese text or the end it closes a sentence.
      if (after == 0 || after == U' ' || after == U'\n' || after >= 0x80) {
        state.writer.AddPause(Pause::Sentence);
      } else {
        state.writer.StartPhrase();
      }
      return i + 1;
    case U'-':
    case U'+':
      if (IsAsciiDigit(after) && !IsAsciiAlnum(before)) {
        state.writer.StartPhrase();
        state.writer.Append(c == U'-' ? U"マイナス" : U"プラス",
                            WordRole::Noun);
        // The number joins the phrase of the sign word, so -5 is one phrase.
        return ReadDigits(state, i + 1, nullptr, true);
      }
      if (c == U'-' && IsAsciiDigit(before) && IsAsciiDigit(after)) {
        state.writer.Append(U"ノ", WordRole::Particle);  // 090-1234 ...ゼロノ
        state.writer.StartPhrase();
        state.JoinNextDigits();
        return i + 1;
      }
      // Reached by 3+5, where the digit before rules out a sign of the number: the plus is said as
      // a word, while a hyphen here is silent.
      if (c == U'+') state.AddPhrase(U"プラス");
      state.writer.StartPhrase();
      return i + 1;
    case U'(':
      if (const std::u32string_view day = WeekdayName(after);
          !day.empty() && state.At(i + 2) == U')') {
        state.AddPhrase(day);  // 4月1日（水） シガツ ツイタチ スイヨービ
        return i + 3;
      }
      state.writer.StartPhrase();
      return i + 1;
    case U'~':
    case U'〜':
      // After kanji, or with nothing yet in the phrase, there is no vowel to lengthen and the mark
      // is a break.
      if (!state.writer.PhraseIsEmpty() && IsKana(before)) {
        state.writer.Append(U"ー");  // ね〜 ネー
      } else {
        state.writer.StartPhrase();
      }
      return i + 1;
    default:
      state.writer.StartPhrase();
      return i + 1;
  }
}

}  // namespace

// Japanese punctuation that this stage reads rather than MeCab: pauses,
// and marks that only separate words.
std::optional<Pause> PunctuationPause(char32_t c) {
  // Pause::None is a silent break between words, while nullopt means no punctuation at all.
  // ReadJapaneseRun ends its run at each mark listed here, so a new entry also changes what the
  // analyser is given.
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

std::size_t ReadSign(TextReadingState& state, std::size_t i) {
  const char32_t c = state.text[i];
  if (c < 0x80 || c == U'〜') return ReadAsciiSign(state, i);
  const std::optional<Pause> pause = PunctuationPause(c);
  // Returns before EmitPending, so a waiting number can still get its counter from the Japanese
  // text.
  if (!pause) return 0;
  state.EmitPending();
  if (*pause == Pause::None) {
    state.writer.StartPhrase();
  } else {
    state.writer.AddPause(*pause);
  }
  return i + 1;
}
