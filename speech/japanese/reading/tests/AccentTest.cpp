// How the reading step says things: accent phrases and nuclei with the real
// naist-jdic and Open JTalk's sandhi, checked on phrases whose Tokyo accent
// is textbook, and the labels made from them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "speech/japanese/reading/AccentPhrase.h"
#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/tests/ReaderFixture.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

class AccentTest : public ReaderFixture {
 protected:
  static std::string Prosody(std::string_view utf8) {
    return ProsodyNotation(reader_->AccentPhrases(Utf16(utf8)));
  }
};

struct ProsodyCase {
  std::string_view text;
  std::string_view prosody;
};

TEST_F(AccentTest, TextbookPhrasesHaveTheirTokyoAccent) {
  const ProsodyCase cases[] = {
      // Minimal pairs, told apart by the particle after them.
      {"雨が", "^ア]メガ$"},
      {"飴が", "^ア[メガ$"},
      {"箸を", "^ハ]シヲ$"},
      {"橋を", "^ハ[シ]ヲ$"},
      {"端を", "^ハ[シヲ$"},
      {"花が", "^ハ[ナ]ガ$"},
      {"鼻が", "^ハ[ナガ$"},
      // A particle after an odaka word stays low, after a heiban one high.
      {"男が", "^オ[トコ]ガ$"},
      {"桜が", "^サ[クラガ$"},
      // Compounds take one accent.
      {"日本語を", "^ニ[ホンゴヲ$"},
      {"外国人", "^ガ[イコク]ジン$"},
      // Verbs and their endings: ない moves the nucleus before it, なく
      // after a heiban verb carries it, の joins the verb's phrase.
      {"書かない", "^カ[カ]ナイ$"},
      {"買わなくて", "^カ[ワナ]クテ$"},
      {"行くのです", "^イ[クノ]デス$"},
      {"学生です", "^ガ[クセーデ]ス$"},
      {"住んでいる", "^ス]ンデイル$"},
      {"行ったのです", "^イ[ッタノ]デス$"},  // 行った heiban, の carries it
      {"書いた", "^カ]イタ$"},
      // Numbers with counters, as our rules read them (the sound changes
      // and the fall never on ン or ッ).
      {"3本", "^サ]ンボン$"},
      {"一本", "^イ]ッポン$"},
      {"6本", "^ロ]ッポン$"},
      {"3人", "^サ[ンニ]ン$"},
      {"5時", "^ゴ]ジ$"},
      {"10円", "^ジュ]ーエン$"},
      {"3時間", "^サ[ンジ]カン$"},
      {"5分", "^ゴ]フン$"},
      {"7時に", "^シ[チ]ジニ$"},  // 時 a counter, not 時に "at times"
      {"100です", "^ヒャ[ク]デス$"},
      {"3です", "^サ[ンデ]ス$"},
      {"車5台が", "^ク[ルマ#ゴ]ダイガ$"},      // a number starts a phrase
      {"2024年", "^ニ[センニジューヨ]ネン$"},  // one phrase, not four
      {"2 から 4 を", "^ニ]カラ#ヨ]ンヲ$"},    // から a particle
      // Listed units, each its own phrase, said as words of their own.
      {"年、月、秒", "^ネ]ン_ガ]ツ_ビョ]ー$"},
      // Phrases, pauses and a question.
      {"雨、飴", "^ア]メ_ア[メ$"},
      {"雨？", "^ア]メ?"},
      {"水をマレーシアから買わなくてはならないのです。",
       "^ミ[ズヲ#マ[レ]ーシアカラ#カ[ワナ]クテワ#ナ[ラ]ナイノデス$"},
      {"", ""},
      {"「」、。", ""},
  };
  for (const ProsodyCase& c : cases) {
    EXPECT_EQ(Prosody(c.text), c.prosody) << c.text;
  }
}

// After a verb, ている + ます and たら keep an accented verb's nucleus and
// give a heiban one theirs; the other endings keep the verb's accent.
TEST_F(AccentTest, VerbEndingsKeepOrTakeTheNucleus) {
  const ProsodyCase cases[] = {
      {"取っています", "^ト]ッテイマス$"},
      {"住んでいます", "^ス]ンデイマス$"},
      {"思っています", "^オ[モ]ッテイマス$"},
      {"読んでいました", "^ヨ]ンデイマシタ$"},
      {"遊んでいます", "^ア[ソンデイマ]ス$"},  // heiban: ます carries it
      {"取っていた", "^ト]ッテイタ$"},
      {"書いてください", "^カ]イテ#ク[ダサ]イ$"},
      {"書きます", "^カ[キマ]ス$"},  // ます straight after the verb
      {"行ったら", "^イ[ッタ]ラ$"},
      {"遊んだら", "^ア[ソンダ]ラ$"},
      {"したら", "^シ[タ]ラ$"},
      {"行ったり", "^イ[ッタ]リ$"},
      {"書いたら", "^カ]イタラ$"},
      {"食べたら", "^タ[ベ]タラ$"},
      {"書いても", "^カ]イテモ$"},
      {"遊んでも", "^ア[ソンデモ$"},  // ても stays flat after a heiban verb
      {"行った", "^イ[ッタ$"},
  };
  for (const ProsodyCase& c : cases) {
    EXPECT_EQ(Prosody(c.text), c.prosody) << c.text;
  }
}

// The field of a label between `from` and the next '/' or end.
std::string LabelField(const std::string& label, const std::string& from) {
  const std::size_t start = label.find(from);
  if (start == std::string::npos) return {};
  const std::size_t begin = start + from.size();
  return label.substr(begin, label.find('/', begin) - begin);
}

// Latin words, acronyms, addresses, emoji and known misreadings are said as
// the loanword layers read them, with the dictionary's accent where it has the
// word (naist-jdic's ｉＰｈｏｎｅ 3/5, ＮＨＫ 5/7, our loanwords.csv's
// ＧｉｔＨｕｂ 3/5) and as phrases of their own where it does not.
TEST_F(AccentTest, LoanwordsKeepTheirReadingAndTheDictionarysAccent) {
  const ProsodyCase cases[] = {
      {"iPhoneを買う", "^ア[イフォ]ーンヲ#カ[ウ$"},
      {"NHKを見る", "^エ[ヌエイチ]ケーヲ#ミ]ル$"},
      {"GitHubで公開", "^ギ[ット]ハブデ#コ[ーカイ$"},
      {"zzを", "^ゼ[ットゼ]ットヲ$"},  // spelled: the letters' rule
      // A compound of entries (Ｄｅｅｐ 1/3, Ｍｉｎｄ 1/4) takes one accent.
      {"DeepMindを", "^ディ[ープマ]インドヲ$"},
      {"😀", "^ニ[ッコ]リ#ワ[ラウ$"},
      {"何色が", "^ナ[ニ]イロガ$"},  // a known misreading put right, ナンショク
  };
  for (const ProsodyCase& c : cases) {
    EXPECT_EQ(Prosody(c.text), c.prosody) << c.text;
  }
  // A letter is a sign in the dictionary: the particle after it still
  // joins its phrase.
  const std::string letters = Prosody("xとy");
  EXPECT_EQ(letters.find("#ト"), std::string::npos) << letters;
  // The host of a web address, not its scheme or path, a phrase for each
  // of its words rather than one compound.
  const std::string address = Prosody("https://www.example.com/a?b=1");
  EXPECT_NE(address.find("エ[グザンプル#ド[ット#コ[ム"), std::string::npos)
      << address;
  EXPECT_EQ(address.find("エイチ"), std::string::npos) << address;
  // An HTS voice is given the same: NHK's labels hold its 7 morae with the
  // nucleus on the fifth.
  const std::vector<std::string> labels =
      reader_->FullContextLabels(u"NHK").lines;
  ASSERT_GT(labels.size(), 2u);
  EXPECT_EQ(LabelField(labels[1], "/F:").substr(0, 3), "7_5");
}

// Words no dictionary has take the loanword rule, letters spelled out
// theirs; our loanwords.csv has the names users say their own way.
TEST_F(AccentTest, LatinWordsNoDictionaryKnowsTakeTheLoanwordRule) {
  const ProsodyCase cases[] = {
      {"Subversion", "^サ[ブバ]ージョン$"},
      {"format", "^フォ]ーマット$"},
      {"Docker", "^ド]ッカー$"},
      {"X", "^エ]ックス$"},
      {"q", "^キュ]ー$"},
      {"NSCDが", "^エ[ヌエスシーディ]ーガ$"},
      {"IRV", "^ア[イアールブ]イ$"},
      {"vi", "^ブ[イア]イ$"},
      // Acronyms naist-jdic has heiban take the letters' rule too; its
      // accented ones keep theirs.
      {"OSの", "^オ[ーエ]スノ$"},
      {"CM", "^シ[ーエ]ム$"},
      {"NHK", "^エ[ヌエイチ]ケー$"},
  };
  for (const ProsodyCase& c : cases) {
    EXPECT_EQ(Prosody(c.text), c.prosody) << c.text;
  }
}

TEST_F(AccentTest, SaysEveryMoraOfAVeryLongWord) {
  // A run of kana no dictionary knows, far longer than Open JTalk's word
  // buffers hold.
  std::u16string text(300, u'ぬ');
  std::size_t morae = 0;
  for (const AccentPhrase& phrase : reader_->AccentPhrases(text)) {
    morae += PhraseMorae(phrase).size();
  }
  EXPECT_EQ(morae, 300u);
  EXPECT_EQ(reader_->FullContextLabels(text).lines.size(), 2u + 2 * 300);
}

TEST_F(AccentTest, LabelsFollowThePhrases) {
  // 雨が降る: a m e g a | f u r u between two silences.
  const std::vector<std::string> labels =
      reader_->FullContextLabels(u"雨が降る").lines;
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_NE(labels.front().find("-sil+"), std::string::npos);
  EXPECT_NE(labels.back().find("-sil+"), std::string::npos);
  // Each phoneme's F field: this phrase's morae _ nucleus.
  EXPECT_EQ(LabelField(labels[1], "/F:").substr(0, 3), "3_1");  // ア]メガ
  EXPECT_EQ(LabelField(labels[6], "/F:").substr(0, 3), "2_1");  // フ]ル
  EXPECT_NE(labels[6].find("-f+"), std::string::npos);

  // A question is marked as one in the labels of its phrase.
  const std::vector<std::string> question =
      reader_->FullContextLabels(u"雨？").lines;
  ASSERT_EQ(question.size(), 5u);
  EXPECT_EQ(LabelField(question[1], "/F:"), "2_1#1_xx@1_1|1_2");

  EXPECT_TRUE(reader_->FullContextLabels(u"").lines.empty());
  EXPECT_TRUE(reader_->FullContextLabels(u"、。「」").lines.empty());
}

// Sentences whose accent our rules leave as Open JTalk has it: their
// labels, made back from our accent phrases, are those Debian's open_jtalk
// writes (the fixture holds each sentence, its labels, and a blank line).
TEST_F(AccentTest, LabelsMatchOpenJTalksWhereTheAccentAgrees) {
  std::ifstream fixture(TALVORO_READING_TEST_DATA "/open-jtalk-labels.txt");
  ASSERT_TRUE(fixture) << "no fixture";
  std::string line;
  int sentences = 0;
  while (std::getline(fixture, line)) {
    const std::string sentence = line;
    std::vector<std::string> expected;
    while (std::getline(fixture, line) && !line.empty()) {
      expected.push_back(line);
    }
    EXPECT_EQ(reader_->FullContextLabels(Utf16(sentence)).lines, expected)
        << sentence;
    ++sentences;
  }
  EXPECT_EQ(sentences, 2);
}

AccentPhrase Phrase(std::string kana, int nucleus, bool pause = false,
                    bool question = false) {
  AccentPhrase phrase;
  phrase.words.push_back({std::move(kana), "名詞,一般,*,*", "*", "*"});
  phrase.nucleus = nucleus;
  phrase.pauseAfter = pause;
  phrase.question = question;
  return phrase;
}

TEST(ProsodyNotation, MarksRiseFallPausesAndEnd) {
  struct Case {
    std::vector<AccentPhrase> phrases;
    std::string_view notation;
  };
  const Case cases[] = {
      {{Phrase("キョー", 1)}, "^キョ]ー$"},
      {{Phrase("サクラ", 0), Phrase("ハナ", 2)}, "^サ[クラ#ハ[ナ]$"},
      {{Phrase("ア", 0)}, "^ア$"},
      {{Phrase("ア", 1)}, "^ア]$"},
      // The devoicing mark is no mora and is not written.
      {{Phrase("キ’タ", 2, true), Phrase("デス’", 1, false, true)},
       "^キ[タ]_デ]ス?"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProsodyNotation(c.phrases), c.notation) << c.notation;
  }
}

TEST(SettleNucleus, KeepsTheNucleusWhereItCanBe) {
  struct Case {
    std::string kana;
    int nucleus;
    int settled;
  };
  const Case cases[] = {
      {"サンボン", 2, 1},      // on ン
      {"ヒャッポン", 2, 1},    // on ッ
      {"トーキョート", 4, 3},  // on ー
      {"ンー", 2, 1},          // never before the first mora
      {"アメ", 3, 0},          // past the end: heiban
      {"アメ", -1, 0},        {"ナガレル", 3, 3},
  };
  for (const Case& c : cases) {
    AccentPhrase phrase = Phrase(c.kana, c.nucleus);
    SettleNucleus(phrase);
    EXPECT_EQ(phrase.nucleus, c.settled) << c.kana << ' ' << c.nucleus;
  }
}

}  // namespace
