/*
 * Checks how running text becomes kana, as one string and as a list of words with roles. Both
 * entry points take the text and an analyser, a callable that turns a run of characters into
 * morphemes. The tables use a character-by-character analyser, while tests that need word
 * boundaries script the morphemes for a given run, so no dictionary affects the results. In the
 * string form, spaces part the words and Japanese punctuation marks the pauses.
 */
#include "speech/japanese/reading/text/TextReading.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

// The reading without a dictionary: kana as written, kanji skipped.
std::string ReadPlain(std::u16string_view text) {
  // This analyser does not attach particles, so 1日に3回 gives ニ as a word of its own in the tables
  // below.
  return ComposeReading(text, AnalyzeCharacterByCharacter);
}

struct PlainCase {
  std::u16string_view text;
  std::string_view reading;
};

// What surrounds a number decides its reading. 1日 is ツイタチ after 12月 but イチニチ alone, and a minus
// needs no letter before it. ¥ is said after the amount, and 9:00 drops its zero minutes. In the
// telephone number 1234 is spelled digit by digit, though it has no leading zero.
TEST(ComposeReading, ReadsNumbersInText) {
  const PlainCase cases[] = {
      {u"2026年12月3日", "ニセンニジューロクネン ジューニガツ ミッカ"},
      {u"12月1日", "ジューニガツ ツイタチ"},
      {u"1日に3回", "イチニチ ニ サンカイ"},
      {u"３．５", "サンテンゴ"},
      {u"１，０００円", "センエン"},
      {u"-5", "マイナスゴ"},
      {u"−5度", "マイナスゴド"},
      {u"a-5", "エー ゴ"},  // a hyphen, not a sign
      {u"10:30", "ジュージサンジュップン"},
      {u"9:00", "クジ"},
      {u"3〜5個", "サンカラ ゴコ"},
      {u"3~5", "サンカラ ゴ"},
      {u"50%", "ゴジュッパーセント"},
      {u"¥100", "ヒャクエン"},
      {u"$5", "ゴドル"},
      {u"090-1234-5678", "ゼロキューゼロノ イチニサンヨンノ ゴロクナナハチ"},
      {u"①と②", "イチ ト ニ"},
      {u"4月1日（水）", "シガツ ツイタチ スイヨービ"},
      {u"(日)", "ニチヨービ"},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(ReadPlain(c.text), c.reading) << Utf8(Utf16ToUtf32(c.text));
  }
}

// The spaces are part of the expectation: ABC is one word, café four. Behind a number, kg and GB
// are read as counters instead of being spelled.
TEST(ComposeReading, SpellsLatinLettersInJapanese) {
  const PlainCase cases[] = {
      {u"ABC", "エービーシー"},
      {u"ＡＢＣ", "エービーシー"},
      {u"café", "シー エー エフ イー"},
      {u"Java", "ジェー エーブイ エー"},
      {u"A4", "エー ヨン"},
      {u"10kg", "ジュッキログラム"},
      {u"5GB", "ゴギガバイト"},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(ReadPlain(c.text), c.reading) << Utf8(Utf16ToUtf32(c.text));
  }
}

// A run of pause marks leaves one pause, and a line break counts as a full stop. Not every symbol
// is dropped: &, + and = are said as words. Half-width ﾊ and ﾟ combine into one パ.
TEST(ComposeReading, TurnsPunctuationIntoPausesAndDropsSymbols) {
  const PlainCase cases[] = {
      {u"あ、い。う！え？お", "ア、イ。ウ！エ？オ"},
      {u"あ,い.う!え?", "ア、イ。ウ！エ？"},
      {u"あ\nい", "ア。イ"},
      {u"。。あ", "ア"},        // no pause before the first word
      {u"あ。、い", "ア。イ"},  // the stronger pause wins
      {u"「あ」（い）", "ア イ"},
      {u"ジョン・スミス", "ジョン スミス"},
      {u"A&B", "エー アンド ビー"},
      {u"1+1=2", "イチ プラス イチ イコール ニ"},
      {u"ね〜", "ネー"},
      {u"★※♪", ""},
      {u"ｶﾀｶﾅ ﾊﾟﾝ", "カタカナ パン"},
      {u"か\u3099", "ガ"},
      {u"", ""},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(ReadPlain(c.text), c.reading) << Utf8(Utf16ToUtf32(c.text));
  }
}

TEST(ComposeReading, SurvivesBrokenText) {
  // Built from a list because it holds lone surrogates and a zero unit, at which a plain string
  // pointer would end. The broken units between the two kana still part them into two words.
  const std::u16string broken = {0xD800, u'あ',  0xDC00, 0x0000, 0x0007,
                                 u'い',  0xDBFF, 0xFEFF, 0xFE0F};
  EXPECT_EQ(ReadPlain(broken), "ア イ");
}

TEST(ComposeReading, KeepsEveryWordWithinEspeaksLimit) {
  std::u16string longWord;
  for (int i = 0; i < 100; ++i) longWord += u"カキクケコ";
  longWord += u"123456789012345678901234567890";
  const std::string reading = ReadPlain(longWord);
  std::size_t wordLength = 0;
  std::u32string kana;
  for (char32_t c : Utf8ToUtf32(reading)) {
    // Counts code points since the last space. The text has 500 kana and then 30 digits without a
    // break, so both a long word and a long number must be split.
    wordLength = c == U' ' ? 0 : wordLength + 1;
    ASSERT_LE(wordLength, 40u) << reading;
    if (c != U' ') kana += c;
  }
  // Cut into words, and into runs for the analyser, but nothing lost.
  EXPECT_EQ(Utf8(kana.substr(0, 500)),
            Utf8(Utf16ToUtf32(longWord).substr(0, 500)));
}

// A scripted analyser: the morphemes for each run it is asked about.
class ScriptedAnalyzer {
 public:
  void Add(std::u32string run, std::vector<Morpheme> morphemes) {
    script_[std::move(run)] = std::move(morphemes);
  }
  std::vector<Morpheme> operator()(std::u32string_view run) const {
    // The run must equal a scripted key exactly. Any other run falls back to the plain analyser
    // without an error, so a mistyped key shows up as a wrong reading.
    const auto found = script_.find(std::u32string(run));
    if (found == script_.end()) return AnalyzeCharacterByCharacter(run);
    return found->second;
  }

 private:
  std::map<std::u32string, std::vector<Morpheme>> script_;
};

TEST(ComposeReading, JoinsAttachedMorphemesIntoPhrases) {
  ScriptedAnalyzer mecab;
  // The numbers are start and end offsets in the run, the end excluded: 東京 is 2 to 4. An attached
  // morpheme joins the word before it, and its kana, ワ for は, replaces the written one.
  mecab.Add(U"私は東京に住む", {{0, 1, U"ワタシ", MorphemeKind::Noun},
                                {1, 2, U"ワ", MorphemeKind::Attached},
                                {2, 4, U"トーキョー", MorphemeKind::Noun},
                                {4, 5, U"ニ", MorphemeKind::Attached},
                                {5, 7, U"スム", MorphemeKind::Content}});
  EXPECT_EQ(ComposeReading(u"私は東京に住む", std::cref(mecab)),
            "ワタシワ トーキョーニ スム");
}

TEST(ComposeReading, ReadsACounterOnlyWhereTheAnalyserEndsAWord) {
  ScriptedAnalyzer mecab;
  // After a number the analyser is asked about the run behind a numeral.
  mecab.Add(U"三日本人", {{0, 1, U"サン", MorphemeKind::Number},
                          {1, 4, U"ニッポンジン", MorphemeKind::Noun}});
  mecab.Add(U"三日に", {{0, 1, U"サン", MorphemeKind::Number},
                        {1, 2, U"ニチ", MorphemeKind::Attached},
                        {2, 3, U"ニ", MorphemeKind::Attached}});
  // Here 日 lies inside the morpheme from 1 to 4, so it is no counter and the number is read alone.
  // In the next case a morpheme ends at 2, right after 日, and 3日 becomes ミッカ.
  EXPECT_EQ(ComposeReading(u"3日本人", std::cref(mecab)), "サン ニッポンジン");
  EXPECT_EQ(ComposeReading(u"3日に", std::cref(mecab)), "ミッカニ");
}

TEST(ComposeReading, ReadsKanjiNumeralsWithTheirCounter) {
  ScriptedAnalyzer mecab;
  mecab.Add(U"二十歳の三百本", {{0, 1, U"ニ", MorphemeKind::Number},
                                {1, 2, U"ジュー", MorphemeKind::Number},
                                {2, 3, U"サイ", MorphemeKind::Attached},
                                {3, 4, U"ノ", MorphemeKind::Attached},
                                {4, 5, U"サン", MorphemeKind::Number},
                                {5, 6, U"ヒャク", MorphemeKind::Number},
                                {6, 7, U"ホン", MorphemeKind::Attached}});
  // The numeral morphemes are replaced by one number with its counter: ニ, ジュー and サイ give way to
  // ハタチ, and the attached ノ still joins it.
  EXPECT_EQ(ComposeReading(u"二十歳の三百本", std::cref(mecab)),
            "ハタチノ サンビャッポン");
}

TEST(ComposeReading, IgnoresMorphemesOutsideTheRun) {
  ScriptedAnalyzer mecab;
  // Three entries must be skipped: one covers 0 to 1 again, one lies past the run's two characters
  // and one is empty. The first morpheme for a place wins.
  mecab.Add(U"あい", {{0, 1, U"ア", MorphemeKind::Noun},
                      {0, 1, U"ダブリ", MorphemeKind::Noun},
                      {5, 9, U"ソト", MorphemeKind::Noun},
                      {1, 1, U"カラ", MorphemeKind::Noun},
                      {1, 2, U"イ", MorphemeKind::Noun}});
  EXPECT_EQ(ComposeReading(u"あい", std::cref(mecab)), "アイ");
}

// The spoken words, written as role:kana with | between them.
std::string SpokenPlain(std::u16string_view text) {
  std::string out;
  for (const SpokenWord& word :
       ComposeSpokenWords(text, AnalyzeCharacterByCharacter)) {
    if (!out.empty()) out += '|';
    switch (word.role) {
      case WordRole::Numeral:
        out += "N:";
        break;
      case WordRole::Counter:
        out += "C:";
        break;
      case WordRole::Particle:
        out += "P:";
        break;
      case WordRole::Pause:
        out += "、";
        break;
      case WordRole::Question:
        out += "？";
        break;
      // These two roles get no prefix, so the expected strings cannot tell them apart.
      case WordRole::Dictionary:
      case WordRole::Noun:
        break;
    }
    out += Utf8(word.kana);
  }
  return out;
}

// The small ッ goes to the counter, so イッポン splits into イ and ッポン. シチジ can be split because it ends
// in ジ, the counter's own kana, while ハツカ stays one numeral.
TEST(ComposeSpokenWords, GivesTheAccentStepWordsWithTheirRoles) {
  const PlainCase cases[] = {
      // A counter's sound change starts the counter word; a reading that
      // changes from the start stays whole unless it ends in the counter.
      {u"3本", "N:サン|C:ボン"},
      {u"1本", "N:イ|C:ッポン"},
      {u"20日", "N:ハツカ"},
      {u"7時", "N:シチ|C:ジ"},
      {u"3〜5個", "N:サン|P:カラ|N:ゴ|C:コ"},
      {u"50%", "N:ゴジュ|C:ッパーセント"},
      // Pauses between words, none at the start, one for a run of them;
      // a question marks its pause.
      {u"、あ、。い？", "あ|、|い|？"},
      {u"ね〜", "ねー"},  // kana as written, made speakable later
      {u"abc", "エービーシー"},
      {u"", ""},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(SpokenPlain(c.text), c.reading) << Utf8(Utf16ToUtf32(c.text));
  }
}

}  // namespace
