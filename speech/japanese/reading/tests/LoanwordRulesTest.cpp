// The rules for Latin words, addresses and emoji on their own, each with a
// small table of its own in place of the real dictionaries.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/loanwords/EnglishKatakana.h"
#include "speech/japanese/reading/loanwords/LatinWords.h"
#include "speech/japanese/reading/loanwords/LoanwordAccent.h"
#include "speech/japanese/reading/loanwords/Romaji.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"
#include "speech/japanese/reading/text/TextReading.h"
#include "speech/japanese/reading/web/WebAddresses.h"

namespace {

struct WordCase {
  std::u32string_view word;
  std::u32string_view kana;
};

// A dictionary and an English source that know a handful of words each,
// written as the real dictionaries write them.
LatinWordSources SmallSources() {
  static const std::map<std::u32string, std::u32string> dictionary = {
      {U"Git", U"ギット"},
      {U"Hub", U"ハブ"},
      {U"Google", U"グーグル"},
      {U"WINDOWS", U"ウィンドウズ"},
      {U"NHK", U"エヌエイチケイ"},
      {U"OK", U"オーケイ"},
      {U"k", U"ケイ"},
      {U"Wi-Fi", U"ワイファイ"},
      {U"SWIFT", U"エスダブリューアイエフティー"},
      {U"Parser", U"パーサー"},
      {U"Node", U"ノード"},
      {U"swift", U"スウィフト"},
  };
  static const std::map<std::u32string, std::u32string> english = {
      {U"nasa", U"ナサ"}, {U"desktop", U"デスクトップ"}, {U"don't", U"ドント"}};
  LatinWordSources sources;
  sources.dictionary = [](std::u32string_view word) {
    const auto found = dictionary.find(std::u32string(word));
    return found == dictionary.end() ? std::u32string() : found->second;
  };
  sources.english = [](std::u32string_view word) {
    std::u32string lower(word);
    for (char32_t& c : lower) {
      if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    }
    const auto found = english.find(lower);
    return found == english.end() ? std::u32string() : found->second;
  };
  return sources;
}

TEST(ReadLatinWord, TriesEachLayerInTurn) {
  const LatinWordSources sources = SmallSources();
  const WordCase cases[] = {
      {U"Google", U"グーグル"},       // the dictionary as written
      {U"google", U"グーグル"},       // capitalised
      {U"GOOGLE", U"グーグル"},       // a word in capitals is the word
      {U"WINDOWS", U"ウィンドウズ"},  // an entry in capitals
      {U"Swift", U"スウィフト"},      // lower case, not the acronym SWIFT
      {U"GitHub", U"ギットハブ"},     // split where the case changes
      {U"HTMLParser", U"エイチティー エム エルパーサー"},  // capitals, word
      {U"Wi-Fi", U"ワイファイ"},  // whole before the hyphen splits it
      {U"Node.js", U"ノードジェー エス"},
      {U"don't", U"ドント"},                 // English knows the whole word
      {U"desktop", U"デスクトップ"},         // English rules
      {U"NASA", U"ナサ"},                    // four capitals English knows
      {U"kawaii", U"カワイイ"},              // romaji
      {U"xkcd", U"エックスケーシーディー"},  // nothing reads it: spelled
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(Utf8(ReadLatinWord(c.word, sources)), Utf8(c.kana))
        << Utf8(c.word);
  }
}

TEST(ReadLatinWord, ReadsAcronymsWithOneSetOfLetterNames) {
  const LatinWordSources sources = SmallSources();
  const WordCase cases[] = {
      {U"NHK", U"エヌ エイチケー"},  // the dictionary's エヌエイチケイ
      {U"OK", U"オーケー"},          // the dictionary's オーケイ
      {U"PDF", U"ピーディー エフ"},  // unknown: letter names
      {U"USB", U"ユー エスビー"},
      // The dictionary spells SWIFT: in our spelling, with its spaces.
      {U"SWIFT", U"エスダブリュー アイ エフティー"},
      {U"x", U"エックス"},  // a letter alone
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(Utf8(ReadLatinWord(c.word, sources)), Utf8(c.kana))
        << Utf8(c.word);
  }
}

// The small dictionary's entries with features, as naist-jdic writes them:
// the pronunciation in field 8, then the accent.
LatinWordSources SourcesWithFeatures() {
  LatinWordSources sources = SmallSources();
  sources.feature = [dictionary =
                         sources.dictionary](std::u32string_view word) {
    const std::string kana = Utf8(dictionary(word));
    if (kana.empty()) return std::string();
    return "名詞,固有名詞,一般,*,*,*," + Utf8(word) + "," + kana + "," + kana +
           ",1/3,C1";
  };
  return sources;
}

TEST(LatinWordFeature, GivesTheEntryTheWordWasReadFrom) {
  const LatinWordSources sources = SourcesWithFeatures();
  struct Case {
    std::u32string_view word;
    std::string_view entry;  // the entry whose features come back; "" none
  };
  const Case cases[] = {
      {U"Google", "Google"},
      {U"google", "Google"},  // found capitalised, as ReadLatinWord finds it
      {U"GOOGLE", "Google"},
      {U"NHK", "NHK"},      // エヌエイチケイ said エヌ エイチケー
      {U"OK", "OK"},        // オーケイ said オーケー
      {U"GitHub", ""},      // a compound of two entries
      {U"PDF", ""},         // letter names no entry has
      {U"desktop", ""},     // the English rules
      {U"SWIFT", "SWIFT"},  // the acronym's entry, not swift's
  };
  for (const Case& c : cases) {
    const std::string feature =
        LatinWordFeature(c.word, ReadLatinWord(c.word, sources), sources);
    if (c.entry.empty()) {
      EXPECT_EQ(feature, "") << Utf8(c.word);
    } else {
      EXPECT_NE(feature.find("," + std::string(c.entry) + ","),
                std::string::npos)
          << Utf8(c.word) << ": " << feature;
    }
  }
  // Not an entry's pronunciation: no features, whatever the spelling.
  EXPECT_EQ(LatinWordFeature(U"Google", U"ゴーグル", sources), "");
  EXPECT_EQ(LatinWordFeature(U"Google", U"グーグル", SmallSources()), "");
}

TEST(LatinWordParts, GivesACompoundsPartsWithTheirEntries) {
  const LatinWordSources sources = SourcesWithFeatures();
  auto parts = [&](std::u32string_view word) {
    std::string out;  // "kana:entry|kana:" for each part
    for (const LatinWordPart& part :
         LatinWordParts(word, ReadLatinWord(word, sources), sources)) {
      out += Utf8(part.kana) + ':';
      if (!part.feature.empty()) {
        // A common noun that joins the next, with the entry's base form.
        EXPECT_TRUE(part.feature.starts_with("名詞,一般,")) << part.feature;
        EXPECT_TRUE(part.feature.ends_with(",1/3,C1")) << part.feature;
        const std::size_t base = part.feature.find(",*,*,*,*,") + 9;
        out += part.feature.substr(base, part.feature.find(',', base) - base);
      }
      out += '|';
    }
    return out;
  };
  EXPECT_EQ(parts(U"GitHub"), "ギット:Git|ハブ:Hub|");
  EXPECT_EQ(parts(U"HTMLParser"), "エイチティーエムエル:|パーサー:Parser|");
  EXPECT_EQ(parts(U"Wi-Fi"), "");   // an entry as a whole
  EXPECT_EQ(parts(U"Google"), "");  // one part
  EXPECT_EQ(parts(U"xk-cd"), "");   // no part is an entry
}

TEST(ReadLatinWord, SpellsWithoutSources) {
  EXPECT_EQ(Utf8(ReadLatinWord(U"Java", {})), "ジェー エーブイ エー");
}

struct PhonemeCase {
  std::string_view word;
  std::string_view phonemes;  // as CMUdict writes them
  std::u32string_view kana;
};

TEST(KatakanaFromPhonemes, WritesEnglishSoundsAsKatakana) {
  const PhonemeCase cases[] = {
      {"python", "P AY TH AA N", U"パイソン"},  // AA spelled o: オ
      {"father", "F AA DH ER", U"ファザー"},    // AA spelled a: ア
      {"chat", "CH AE T", U"チャット"},         // final stop doubles
      {"github", "G IH T HH AH B", U"ギットハブ"},
      {"script", "S K R IH P T", U"スクリプト"},  // not before a stop
      {"password", "P AE S W ER D", U"パスワード"},
      {"server", "S ER V ER", U"サーバー"},
      {"camp", "K AE M P", U"キャンプ"},  // M before P is ン
      {"example", "IH G Z AE M P AH L", U"イグザンプル"},
      {"car", "K AA1 R", U"カー"},  // R lengthens; stress marks ignored
      {"desktop", "D EH S K T AA P", U"デスクトップ"},
      {"numbering", "N AH M B ER IH NG", U"ナンバリング"},  // ER before a vowel
      {"fashion", "F AE SH AH N", U"ファッション"},
      {"vision", "V IH ZH AH N", U"ビジョン"},
      {"selections", "S AH L EH K SH AH N Z", U"セレクションズ"},
      {"kitchen", "K IH CH AH N", U"キチン"},        // -en, not -tion
      {"minimal", "M IH N AH M AH L", U"ミニマル"},  // schwa by its letter
      {"london", "L AH N D AH N", U"ロンドン"},
      {"compile", "K AH M P AY L", U"コンパイル"},  // the final e unheard
      {"open", "OW P AH N", U"オープン"},
      {"people", "P IY P AH L", U"ピープル"},  // -le
      {"level", "L EH V AH L", U"レベル"},     // -el
      {"memo", "M EH M OW", U"メモ"},          // a final o is short
      {"double", "D AH B AH L", U"ダブル"},
      {"go", "G OW", U"ゴー"},
      {"door", "D AO R", U"ドア"},
      {"it's", "IH T S", U"イッツ"},
      {"sports", "S P AO R T S", U"スポーツ"},
  };
  for (const PhonemeCase& c : cases) {
    EXPECT_EQ(Utf8(KatakanaFromPhonemes(c.phonemes, c.word)), Utf8(c.kana))
        << c.word;
  }
  EXPECT_EQ(KatakanaFromPhonemes("P XX T", "pxt"), U"");  // not ARPAbet
}

TEST(KatakanaFromRomaji, ReadsRomajiAndRefusesEnglish) {
  const WordCase cases[] = {
      {U"yamada", U"ヤマダ"},
      {U"Shinkansen", U"シンカンセン"},
      {U"kitte", U"キッテ"},
      {U"matcha", U"マッチャ"},
      {U"toukyou", U"トーキョー"},
      {U"kon'nichiwa", U""},  // an apostrophe is no romaji here
      {U"support", U""},
      {U"hello", U""},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(Utf8(KatakanaFromRomaji(c.word)), Utf8(c.kana)) << Utf8(c.word);
  }
}

struct AddressCase {
  std::u32string_view text;
  std::size_t length;
  std::u32string_view kana;
};

TEST(ReadWebAddress, ReadsTheHostAndNothingOfThePath) {
  const WordReading readWord = [](std::u32string_view word) {
    return word == U"example" ? std::u32string(U"イグザンプル")
                              : ReadLatinWord(word, {});
  };
  const AddressCase cases[] = {
      {U"https://www.example.co.jp/path?x=1 です", 34,
       U"イグザンプル ドット シー オー ドット ジェーピー"},
      {U"http://example.com:8080/a.", 25, U"イグザンプル ドット コム"},
      {U"www.example.org", 15, U"イグザンプル ドット オーグ"},
      {U"example.jp/news).", 15, U"イグザンプル ドット ジェーピー"},
      {U"info@example.com", 16, U"インフォ アット イグザンプル ドット コム"},
      {U"taro.yamada+tv@example.net", 26,
       U"タロ ドット ヤマダ プラス ティーブイ アット イグザンプル ドット "
       U"ネット"},
      {U"api2-dev.example.io", 19,
       U"エーピー アイ ニ ハイフン ディー イーブイ ドット イグザンプル ドット "
       U"アイ オー"},
      {U"a_b@example.jp", 14,
       U"エー アンダーバー ビー アット イグザンプル ドット ジェーピー"},
      {U"Node.js", 0, U""},    // no top-level domain, no scheme
      {U"user@host", 0, U""},  // no domain after @
      {U"3.14", 0, U""},
  };
  for (const AddressCase& c : cases) {
    const WebAddressReading reading = ReadWebAddress(c.text, readWord);
    EXPECT_EQ(reading.length, c.length) << Utf8(c.text);
    EXPECT_EQ(Utf8(reading.kana), Utf8(c.kana)) << Utf8(c.text);
    // Its words make up the same kana.
    std::u32string words;
    for (const std::u32string& word : reading.words) {
      words += (words.empty() ? U"" : U" ") + word;
    }
    EXPECT_EQ(Utf8(words), Utf8(c.kana)) << Utf8(c.text);
  }
  // A word for each label, the spelled ones whole.
  const std::vector<std::u32string> words = {
      U"イグザンプル", U"ドット", U"シー オー", U"ドット", U"ジェーピー"};
  EXPECT_EQ(ReadWebAddress(U"www.example.co.jp", readWord).words, words);
}

TEST(SplitForReading, KeepsAnAddressWithAQueryWhole) {
  const std::vector<std::u16string_view> pieces =
      SplitForReading(u"https://example.jp/?id=3&x=!a を見て。次へ?");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], u"https://example.jp/?id=3&x=!a を見て。");
  EXPECT_EQ(pieces[1], u"次へ?");
}

// A few lines in the table's format: 👍, 👨‍👩‍👧, 👨, 🇯🇵.
constexpr std::string_view kEmojiTable =
    "\xF0\x9F\x91\x8D\tサムズアップ\n"
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
    "\t家族\n"
    "\xF0\x9F\x91\xA8\t男性\n"
    "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\t日本の旗\n"
    "broken line without a tab\n";

TEST(EmojiNames, FindsTheLongestSequenceAndSkipsSkinTones) {
  const EmojiNames names = EmojiNames::Parse(kEmojiTable);
  struct Case {
    std::u32string_view text;
    std::size_t length;
    std::u32string_view name;
  };
  const Case cases[] = {
      {U"👍です", 1, U"サムズアップ"},
      {U"👍🏽", 2, U"サムズアップ"},  // with a skin tone
      {U"👨‍👩‍👧", 5, U"家族"},
      {U"👨‍👩", 1, U"男性"},  // no such family: the man alone
      {U"👨🏻‍👩‍👧", 6, U"家族"},
      {U"🇯🇵", 2, U"日本の旗"},
      {U"🇯", 0, U""},
      {U"a", 0, U""},
  };
  for (const Case& c : cases) {
    const EmojiNames::Match match = names.Find(c.text);
    EXPECT_EQ(match.length, c.length) << Utf8(c.text);
    EXPECT_EQ(Utf8(match.name), Utf8(c.name)) << Utf8(c.text);
  }
}

// The pipeline with the small tables and no dictionary: kana as written.
TEST(ComposeReading, ReadsEmojiOnceForARunAndDecorationNotAtAll) {
  const EmojiNames names = EmojiNames::Parse(
      "\xF0\x9F\x91\x8D\tさむずあっぷ\n"
      "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\tにっぽんのはた\n");
  WordLookups lookups;
  lookups.emoji = &names;
  struct Case {
    std::u16string_view text;
    std::string_view reading;
  };
  const Case cases[] = {
      {u"いいね👍👍👍", "イイネ サムズアップ"},
      {u"👍🏽👍です",
       "サムズアップ デス"},  // tones do not break the run
      {u"👍🇯🇵👍", "サムズアップ ニッポンノハタ サムズアップ"},
      {u"★★★すごい♪", "スゴイ"},
      {u"くさwww", "クサ ワラ"},
      {u"それなw", "ソレナ ワラ"},
      // Not laughter; example spelled, as no source reads it here.
      {u"www.example.com", "イー エックス エー エムピー エル イー ドット コム"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeReading(c.text, AnalyzeCharacterByCharacter, lookups),
              c.reading)
        << Utf8(Utf16ToUtf32(c.text));
  }
}

// The rules agree with naist-jdic's accent on the words it has that they
// would otherwise read: loanwords of each syllable shape, and acronyms.
TEST(LoanwordAccent, AgreesWithTheDictionaryOnWordsItKnows) {
  const struct {
    std::u32string_view kana;
    int nucleus;
  } words[] = {
      {U"マイクロソフト", 5},      // antepenultimate mora
      {U"ファイアフォックス", 4},  // off ッ onto its syllable
      {U"ユニックス", 2},
      {U"ウィンドーズ", 1},  // heavy penultimate: one syllable on
      {U"アップル", 1},
      {U"パイソン", 1},  // イ of a diphthong
      {U"イーマックス", 3},
      {U"ジャバ", 1},  // two morae: the first
      {U"マック", 1},
      {U"", 0},
  };
  for (const auto& w : words) {
    EXPECT_EQ(LoanwordNucleus(w.kana), w.nucleus) << Utf8(w.kana);
  }
  const struct {
    std::u32string_view letters;
    int nucleus;
  } acronyms[] = {
      {U"CD", 3},  {U"DVD", 5},  {U"PC", 3},   {U"IT", 3},
      {U"SNS", 5}, {U"HTML", 8}, {U"CSS", 5},  {U"AI", 3},
      {U"PR", 3},  {U"X", 1},    {U"NSCD", 7},
  };
  for (const auto& a : acronyms) {
    EXPECT_EQ(SpelledNucleus(a.letters), a.nucleus) << Utf8(a.letters);
  }
}

}  // namespace
