// Latin words, acronyms, addresses, emoji and the known misreadings through
// the real reading step: MeCab, naist-jdic with our loanword dictionary,
// CMUdict and CLDR's emoji names from the build's data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "speech/japanese/data/DataDirectory.h"

#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/tests/ReaderFixture.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

#ifdef TALVORO_TEST_WITH_ESPEAK
#include "speech/japanese/reading/tests/EspeakPhonemes.h"
#endif

namespace {

class LoanwordReadingTest : public ReaderFixture {};

struct Case {
  std::string_view text;
  std::string_view reading;
};

void ExpectReadings(const Case* begin, const Case* end,
                    std::string (*read)(std::string_view)) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(read(c->text), c->reading) << c->text;
  }
}

// Words from each layer: naist-jdic's own entries, our dictionary, parts
// of compounds, the English rules over CMUdict. None of the CMUdict words
// is in a dictionary of ours.
TEST_F(LoanwordReadingTest, ReadsEnglishWordsAsLoanwords) {
  const Case cases[] = {
      {"iPhoneでPythonを使う", "アイフォーンデ パイソンオ ツカウ"},
      {"serverにupdateをdownload",
       "サーバーニ アップデートオ ダウンロード"},  // naist-jdic
      {"GitHubとWi-Fiとemail", "ギットハブト ワイファイト イーメール"},
      {"ChatGPTとJavaScript", "チャットジーピーティート ジャバスクリプト"},
      {"GitLabHub", "ギットラボハブ"},  // split at the capitals
      {"PlayStation", "プレイステーション"},
      {"chatroom", "チャットルーム"},  // CMUdict, by rule
      {"desktop", "デスクトップ"},
      {"sampleとdeadline", "サンプルト デッドライン"},
      {"Nintendo Switchとkawaii", "ニンテンドー スイッチト カワイイ"},
      {"zzyzx", "ゼットゼットワイゼット エックス"},  // spelled, not dropped
  };
  ExpectReadings(std::begin(cases), std::end(cases), Read);
}

TEST_F(LoanwordReadingTest, ReadsAcronymsAsLetterNames) {
  const Case cases[] = {
      {"NHKのニュース", "エヌ エイチケーノ ニュース"},
      {"PDFとUSB", "ピーディー エフト ユー エスビー"},
      {"OKです", "オーケーデス"},
      {"WINDOWSとGOOGLE", "ウィンドーズト グーグル"},
      {"QZX", "キューゼット エックス"},
  };
  ExpectReadings(std::begin(cases), std::end(cases), Read);
}

TEST_F(LoanwordReadingTest, ReadsAddressesByTheirHost) {
  const Case cases[] = {
      {"詳しくはhttps://www.example.co.jp/news?id=3を見てください。",
       "クワシクワ エグザンプル ドット シー オー ドット ジェーピー オ "
       "ミテクダサイ。"},
      {"github.comで公開", "ギットハブ ドット コム デ コーカイ"},
      {"連絡先：taro.yamada@example.co.jp",
       "レンラクサキ、タロ ドット ヤマダ アット エグザンプル ドット シー オー "
       "ドット ジェーピー"},
  };
  ExpectReadings(std::begin(cases), std::end(cases), Read);
}

TEST_F(LoanwordReadingTest, ReadsEmojiByTheirJapaneseNames) {
  const Case cases[] = {
      {"今日は楽しかった😂😂😂", "キョーワ タノシカッタ ウレシナキ"},
      {"了解👍🏽", "リョーカイ サムズアップ"},
      {"🇯🇵代表", "ニッポンノ ハタ ダイヒョー"},
      {"👨‍👩‍👧", "カゾク ダンセー ジョセー オンナノコ"},
      {"最高★★★", "サイコー"},
      {"€5と5℃", "ゴユーロト ゴド"},  // signs the reading rules read
  };
  ExpectReadings(std::begin(cases), std::end(cases), Read);
}

TEST_F(LoanwordReadingTest, PutsKnownMisreadingsRight) {
  const Case cases[] = {
      {"この値は正しい", "コノ アタイワ タダシイ"},
      {"値が上がる", "ネガ アガル"},  // a price
      {"〒100-0001", "イチゼロゼロノ ゼロゼロゼロイチ"},
      {"郵便番号は100-0001",
       "ユービンバンゴーワ イチゼロゼロノ ゼロゼロゼロイチ"},
      {"ISBN978-4-00-310101-8",
       "アイ エスビー エヌ キューナナハチノ ヨンノ ゼロゼロノ "
       "サンイチゼロイチゼロイチノ ハチ"},
      {"C#とF#", "シーシャープ ト エフシャープ"},
      {"来月一日から", "ライゲツ ツイタチカラ"},
      {"一日中", "イチニチジュー"},
      {"何の話", "ナンノ ハナシ"},
      {"何でもない", "ナンデモ ナイ"},
      {"何て素敵", "ナンテ ステキ"},
      {"何を食べる", "ナニオ タベル"},
      {"何色", "ナニイロ"},
  };
  ExpectReadings(std::begin(cases), std::end(cases), Read);
}

constexpr std::string_view kChat =
    "昨日YouTubeでPS5の新作見たwww 🎮🎮 詳細はhttps://example.com/game?id=5 "
    "まで！NASAとJAXAのコラボ、マジ神✨ Bluetoothイヤホンがsyncしない…"
    "GitHubのREADME.mdにC#のsampleあり。連絡はsupport@example.co.jpへ🙏";

TEST_F(LoanwordReadingTest, ReadsAChatLineWithoutSpellingItsWords) {
  const std::string reading = Read(kChat);
  for (std::string_view word :
       {"ユーチューブ", "ミタ ワラ テレビゲーム",
        "エグザンプル ドット コム マデ", "ナサ", "ジャクサノ",
        "キラキラ ブルートゥース", "シンク", "ギットハブノ",
        "リードミー エムディー", "シーシャープノ", "サンプル",
        "サポート アット エグザンプル ドット シー オー ドット ジェーピー",
        "イノリ"}) {
    EXPECT_NE(reading.find(word), std::string::npos) << word << "\n" << reading;
  }
  // Neither the address nor the laughter spelled.
  EXPECT_EQ(reading.find("ダブリュー"), std::string::npos) << reading;
  EXPECT_EQ(reading.find("ティーピー"), std::string::npos) << reading;
}

#ifdef TALVORO_TEST_WITH_ESPEAK
TEST_F(LoanwordReadingTest, EspeakReadsTheChatLineAsJapanese) {
  const std::string reading = Read(kChat);
  const std::optional<std::string> phonemes = JapanesePhonemes(reading);
  ASSERT_TRUE(phonemes.has_value()) << "espeak-ng's ja voice is missing";
  EXPECT_EQ(phonemes->find("(en)"), std::string::npos) << reading << "\n"
                                                       << *phonemes;
}

// Every emoji of the table at once: its names are read as Japanese, with
// kana only (names hold Latin letters and signs too: 🆗 ＯＫボタン).
TEST_F(LoanwordReadingTest, EspeakReadsEveryEmojiNameAsJapanese) {
  std::ifstream table(TalvoroDataPath("emoji-ja.txt"));
  ASSERT_TRUE(table) << "the build makes emoji-ja.txt";
  std::string text, line;
  std::size_t emoji = 0;
  while (std::getline(table, line)) {
    text += line.substr(0, line.find('\t')) + "。";
    ++emoji;
  }
  EXPECT_GT(emoji, 1000u);
  const std::string reading = Read(text);
  for (char32_t c : Utf8ToUtf32(reading)) {
    const bool speakable = (c >= U'ァ' && c <= U'ヺ') || c == U'ー' ||
                           c == U' ' || c == U'、' || c == U'。' ||
                           c == U'？' || c == U'！';
    ASSERT_TRUE(speakable) << Utf8(std::u32string(1, c)) << " in " << reading;
  }
  const std::optional<std::string> phonemes = JapanesePhonemes(reading);
  ASSERT_TRUE(phonemes.has_value());
  EXPECT_EQ(phonemes->find("(en)"), std::string::npos) << *phonemes;
}
#endif

}  // namespace
