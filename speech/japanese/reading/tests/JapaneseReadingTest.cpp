// The reading step with the real MeCab and naist-jdic.
#include "speech/japanese/reading/JapaneseReading.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/tests/ReaderFixture.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

#ifdef TALVORO_TEST_WITH_ESPEAK
#include "speech/japanese/reading/tests/EspeakPhonemes.h"
#endif

namespace {

class JapaneseReadingTest : public ReaderFixture {
 protected:
  static void SetUpTestSuite() {
    ReaderFixture::SetUpTestSuite();
    EXPECT_TRUE(createError_.empty()) << createError_;
  }
};

struct SentenceCase {
  std::string_view text;
  std::string_view reading;
};

TEST_F(JapaneseReadingTest, SpeaksThePronunciationInPhrases) {
  const SentenceCase cases[] = {
      {"東京", "トーキョー"},
      {"私は", "ワタシワ"},
      {"東京都に住んでいる私は、", "トーキョートニ スンデイル ワタシワ、"},
      {"今日は、いい天気ですね！", "キョーワ、イイ テンキデスネ！"},
      {"「こんにちは」と言った。", "コンニチワ ト イッタ。"},
      {"お茶を飲みたい", "オチャオ ノミタイ"},
      {"ヲオーク", "オオオク"},
      {"ヴァイオリンを弾く", "バイオリンオ ヒク"},
      // Where our corrections overrule naist-jdic (ユクスエ, コモンジ, は行).
      {"行末まで", "ギョーマツマデ"},
      {"小文字の", "コモジノ"},
      {"Uは行全体の", "ユーワ ギョーゼンタイノ"},
      {"7時に起きる", "シチジニ オキル"},  // 時 a counter, not 時に
      {"5時頃", "ゴジゴロ"},
      {"2行目", "ニギョーメ"},
      {"ターとして", "タート シテ"},  // naist-jdic cuts ー off ター
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

TEST_F(JapaneseReadingTest, ReadsNumbersCountersAndDates) {
  const SentenceCase cases[] = {
      {"2026年12月3日に3本のペンを買った",
       "ニセンニジューロクネン ジューニガツ ミッカニ サンボンノ ペンオ "
       "カッタ"},
      {"12月1日", "ジューニガツ ツイタチ"},
      {"四月一日に", "シガツ ツイタチニ"},
      {"一日中", "イチニチジュー"},
      {"4月7日9時", "シガツ ナノカ クジ"},
      {"10分待つ", "ジュップン マツ"},
      {"十分です", "ジューブンデス"},  // enough, not ten minutes
      {"十分間待つ", "ジュップンカン マツ"},
      {"二十歳の一人旅", "ハタチノ ヒトリタビ"},
      {"三百本", "サンビャッポン"},
      {"一億二千万人", "イチオクニセンマンニン"},
      {"3日本人", "サン ニッポンジン"},
      {"第3回", "ダイ サンカイ"},
      {"3人目", "サンニンメ"},
      {"100円です", "ヒャクエンデス"},
      {"３．５", "サンテンゴ"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

TEST_F(JapaneseReadingTest, ASpaceBetweenNumberAndCounterIsNotHeard) {
  const SentenceCase cases[] = {
      {"7 月", "シチガツ"},
      {"10 月 4 日", "ジューガツ ヨッカ"},
      {"4月 1 日", "シガツ ツイタチ"},
      {"6 つ", "ムッツ"},
      {"1つの", "ヒトツノ"},  // not つの, a horn; with a space or without
      {"6 つの方法", "ムッツノ ホーホー"},
      {"1 回", "イッカイ"},
      {"21 分", "ニジューイップン"},
      {"8　個", "ハッコ"},  // a full-width space
      {"10 MB", "ジューメガバイト"},
      // Not counters: a particle, a word, a letter alone.
      {"5 から 7 まで", "ゴ カラ ナナ マデ"},
      {"3 日本人", "サン ニッポンジン"},
      {"3 m", "サン エム"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

// 行 is a line of text, as in manuals (not クダリ); a kanji of time listed on
// its own is the unit (ネン), used in a word or alone it is the word (トシ).
TEST_F(JapaneseReadingTest, ReadsLinesOfTextAndListedUnits) {
  const SentenceCase cases[] = {
      {"この行を", "コノ ギョーオ"},
      {"次の行", "ツギノ ギョー"},
      {"一行目", "イチギョーメ"},
      {"3行", "サンギョー"},
      {"各行の行番号", "カクギョーノ ギョーバンゴー"},
      {"空行", "クーギョー"},
      {"最初の数行を", "サイショノ スーギョーオ"},
      {"銀行に行って", "ギンコーニ イッテ"},
      {"年、月、日、時、分、秒", "ネン、ガツ、ニチ、ジ、フン、ビョー"},
      {"日付の年、月、日を", "ヒズケノ ネン、ガツ、ニチオ"},
      {"年を取る", "トシオ トル"},
      {"年、年齢", "トシ、ネンレー"},
      {"今日は月、明日は日", "キョーワ ツキ、アシタワ ヒ"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

TEST_F(JapaneseReadingTest, ReadsUnitsTimesFractionsAndSlashedDates) {
  const SentenceCase cases[] = {
      {"10KB/s", "ジュッキロバイトマイビョー"},
      {"60km/h", "ロクジュッキロメートルマイジ"},
      {"100m²", "ヒャクヘーホーメートル"},
      {"3cm³", "サンリッポーセンチメートル"},
      {"10:00am", "ゴゼン ジュージ"},
      {"10:30 PM", "ゴゴ ジュージサンジュップン"},
      {"10:00amp", "ジュージ アンプ"},  // a word, not am
      {"1/2", "ニブンノイチ"},
      {"2/3の", "サンブンノニノ"},
      {"12/25", "ジューニガツ ニジューゴニチ"},
      {"2026/1/2", "ニセンニジューロクネン イチガツ フツカ"},
      // Neither: a ratio, three numbers.
      {"16/9", "ジューロク キュー"},
      {"1/2/3", "イチ ニ サン"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
  // Nor the mask of a network address.
  const std::string network = Read("10.0.0.0/8");
  EXPECT_EQ(network.find("ブンノ"), std::string::npos) << network;
  EXPECT_EQ(network.find("ガツ"), std::string::npos) << network;
}

TEST_F(JapaneseReadingTest, ReadsLatinAndSkipsWhatItCannotRead) {
  const SentenceCase cases[] = {
      {"ＡＢＣはabcです。", "エービーシーワ エービーシーデス。"},
      {"αとΩ", "アルファト オメガ"},
      {"鬱", "ウツ"},    // the dictionary or else KANJIDIC reads it
      {"𠮷", "カンジ"},  // unknown to both: named, never spelled
      {"😀です", "ニッコリ ワラウ デス"},  // by its CLDR name
      {"※★", ""},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

TEST_F(JapaneseReadingTest, ReadsFullWidthNumbersAsNumbers) {
  const SentenceCase cases[] = {
      // ． between digits is a decimal point, ， a thousands separator.
      {"身長は１７０．５センチです。",
       "シンチョーワ ヒャクナナジュッテンゴセンチデス。"},
      {"３．５％", "サンテンゴパーセント"},
      {"１２，３４５，６７８円",
       "センニヒャクサンジューヨンマンゴセンロッピャクナナジューハチエン"},
      {"終わり．次", "オワリ。ツギ"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

TEST_F(JapaneseReadingTest, ReadsWhatCompatibilityFormsStandFor) {
  const SentenceCase cases[] = {
      {"㈱ ㊤ ㊦", "カブシキガイシャ ジョー ゲ"},
      {"㍿", "カブシキガイシャ"},
      {"㌔", "キロ"},
      {"10㎏", "ジュッキログラム"},
      {"第Ⅻ章", "ダイ ジューニショー"},
      {"ⅩⅣ", "ジューヨン"},
      {"ⅳ", "ヨン"},
      {"㉑", "ニジューイチ"},
      {"❺", "ゴ"},
      {"½", "ニブンノイチ"},
      {"1½", "イチ ニブンノイチ"},
      {"𝐇𝐞𝐥𝐥𝐨", "ハロー"},
      {"ﬁle", "ファイル"},
      {"Łódź", "エル オーディーゼット"},
      {"٣", "サン"},
      {"m²", "エムノ ニジョー"},
      // Historic kana by the sound Unicode's name gives them.
      {"𛀂𛂞", "ア ハ"},
      {"𛅐", "イ"},
      // 〇 alone or in a run is a placeholder; beside numerals a zero.
      {"〇〇様", "マルマルサマ"},
      {"〇", "マル"},
      {"二〇二六年", "ニセンニジューロクネン"},
      {"東京都○○区", "トーキョート マルマルク"},
      {"○ 予定", "ヨテー"},  // a bullet
      // 分の before a number is a fraction, else minutes.
      {"３分の１", "サンブンノ イチ"},
      {"三分の一", "サンブンノ イチ"},
      {"6分の1", "ロクブンノ イチ"},
      {"5分の遅れ", "ゴフンノ オクレ"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

TEST_F(JapaneseReadingTest, NamesWhatItCannotRead) {
  const SentenceCase cases[] = {
      // A script's name once for a run of it, words and spaces included.
      {"Привет мир", "キリルモジ"},
      {"Привет、мир", "キリルモジ、キリルモジ"},
      {"ロシア語でПриветと言う", "ロシアゴデ キリルモジ ト イウ"},
      {"안녕하세요", "ハングル"},
      {"สวัสดี", "タイモジ"},
      {"مرحبا", "アラビアモジ"},
      {"مَرْحَبًا", "アラビアモジ"},  // with its vowel signs
      {"Привет שלום мир", "キリルモジ ヘブライモジ キリルモジ"},
      {"שלום", "ヘブライモジ"},
      // Signs by their kind; punctuation and decoration stay silent.
      {"⨁", "スーガクキゴー"},
      {"┌─┐", "ケイセン"},
      {"⠁⠂", "テンジ"},
      {"$ < > |", "ドル ショーナリ ダイナリ タテセン"},
      {"\uE000", "ガイジ"},
      {"〒", "ユービン"},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(Read(c.text), c.reading) << c.text;
  }
}

// Only katakana, spaces and the four pause marks reach espeak-ng.
bool OnlySpeakable(const std::string& reading) {
  for (char32_t c : Utf8ToUtf32(reading)) {
    const bool kana = c >= U'ァ' && c <= U'ヺ' && c != U'ヮ';
    if (!kana && c != U'ー' && c != U' ' && c != U'、' && c != U'。' &&
        c != U'？' && c != U'！') {
      return false;
    }
  }
  return true;
}

constexpr std::string_view kMixedText =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    "2026年4月1日（水）午前9時30分、東京駅で山田さんと待ち合わせ。"
    "費用は1人あたり3,500円、合計で約1.5万円です！"
    "iPhone 15とWi-Fiの設定は？ ＵＲＬはhttps://example.jp/です。"
    "彼は「ヴェネツィアへ行きたいなぁ〜」と言った…"
    "ｶﾀｶﾅとﾊﾝｶｸ、全角ＡＢＣ１２３、記号＃＄％＆＊。"
    "電話番号は090-1234-5678、郵便番号は〒100-0001。"
    "魑魅魍魎、薔薇、檸檬、躊躇、憂鬱、齟齬。"
    "ウィキペディアによると、ディズニーランドのチケットは8,400円。"
    "気温はマイナス5℃、−3.2度。3〜5個ください。50％オフ！";

TEST_F(JapaneseReadingTest, GivesEspeakOnlyKanaAndPauses) {
  const std::string reading = Read(kMixedText);
  EXPECT_TRUE(OnlySpeakable(reading)) << reading;
  std::size_t wordLength = 0;
  for (char32_t c : Utf8ToUtf32(reading)) {
    const bool gap =
        c == U' ' || c == U'、' || c == U'。' || c == U'？' || c == U'！';
    wordLength = gap ? 0 : wordLength + 1;
    ASSERT_LE(wordLength, kMaxSpokenWordLength) << reading;
  }
}

#ifdef TALVORO_TEST_WITH_ESPEAK
TEST_F(JapaneseReadingTest, EspeakReadsTheMixedTextAsJapanese) {
  const std::string reading = Read(kMixedText);
  const std::optional<std::string> phonemes = JapanesePhonemes(reading);
  ASSERT_TRUE(phonemes.has_value()) << "espeak-ng's ja voice is missing";
  EXPECT_EQ(phonemes->find("(en)"), std::string::npos) << reading << "\n"
                                                       << *phonemes;
}

// Random texts over letters, numerals, signs and marks that have tripped
// espeak-ng or the rules before.
TEST_F(JapaneseReadingTest, EspeakReadsRandomTextAsJapanese) {
  std::u32string pool;
  for (char32_t c = U'ぁ'; c <= U'ヿ'; ++c) pool += c;
  pool +=
      U"漢字東京日本語鬱臺々〆〇一二十百万円本分日月人つ年時ー〜・、。！？"
      U"abcXYZ0123456789.,:-+%&=@~()（）「」 \n";
  std::mt19937 random(1234);
  for (int n = 0; n < 5000 && !HasFailure(); ++n) {
    std::u32string text(1 + random() % 16, U' ');
    for (char32_t& c : text) c = pool[random() % pool.size()];
    const std::string reading = reader_->Read(Utf16(Utf8(text)));
    ASSERT_TRUE(OnlySpeakable(reading)) << Utf8(text) << " → " << reading;
    const std::optional<std::string> phonemes = JapanesePhonemes(reading);
    ASSERT_TRUE(phonemes.has_value());
    EXPECT_EQ(phonemes->find("(en)"), std::string::npos)
        << Utf8(text) << " → " << reading << " → " << *phonemes;
  }
}
#endif

TEST_F(JapaneseReadingTest, ReadsAMebibyteOfTextPieceByPiece) {
  std::string text;
  while (text.size() < (1u << 20)) text += kMixedText;
  const std::string reading = Read(text);
  EXPECT_TRUE(OnlySpeakable(reading));
  // Every copy of the text is read: the reading grows with the text.
  const std::string once = Read(kMixedText);
  EXPECT_GT(reading.size(),
            once.size() * (text.size() / kMixedText.size()) * 9 / 10);
}

TEST_F(JapaneseReadingTest, SurvivesBrokenText) {
  const std::u16string broken = {0xDC00, u'東',  0xD800, u'京',
                                 0x0000, 0x001B, u'1',   0xDBFF};
  // The lone surrogates drop out, so 東 and 京 meet again.
  EXPECT_EQ(reader_->Read(broken), "トーキョー イチ");
  EXPECT_EQ(reader_->Read(u""), "");
}

}  // namespace
