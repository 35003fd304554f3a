// The user dictionary's file form, its edits and the imports, without
// MeCab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/japanese/reading/userdict/UserDictionaryFile.h"
#include "speech/japanese/reading/userdict/UserDictionaryImport.h"

namespace {

// One line of input with the text its message must contain. A line that starts with a NUL is only
// a marker, which the test swaps for a surface of 49 kanji.
struct BadLine {
  std::string line;
  std::string problem;  // part of the message
};

TEST(UserDictionaryFile, EachBadLineIsReportedWithItsNumberAndTheRestKept) {
  // Several entries sit just past a limit: 49 kanji against 48, 41 Latin letters against 40,
  // accent 4 on the 3 morae of ヤマダ, priority 11 against 10.
  const std::vector<BadLine> bad = {
      {"山田,やまだ,0", "the reading やまだ is not katakana"},
      {"山田,ヤマダ,4", "the accent 4 is past the 3 morae of ヤマダ"},
      {",ヤマダ,0", "the surface is empty"},
      {std::string(49 * 3, '\0'), "longer than 48 characters"},
      {"Supercalifragilisticexpialidociousnessxyz,スーパー,1",
       "longer than 40 letters"},
      {"Tシャツ,ティーシャツ,1", "is never read as one word"},
      {"山田 太郎,ヤマダタロウ,0", "is never read as one word"},
      {"山田,ヤマダ", "expected surface,reading,accent"},
      {"山田,ヤマダ,x", "the accent x is not a number or *"},
      {"山田,ヤマダ,0,動詞", "the part of speech 動詞 is none of"},
      {"山田,ヤマダ,0,名詞,11", "the priority 11 is not between 0 and 10"},
      {"山田,ヤマダ,0,名詞,5,x", "more than five fields"},
      {"山田,ヤ\xff,0", "not UTF-8"},
  };
  std::string text = "# my words\n\n";
  for (const BadLine& line : bad) {
    std::string written = line.line;
    if (written[0] == '\0') {  // 49 kanji
      written.clear();
      for (int i = 0; i < 49; ++i) written += "字";
      written += ",ジ,1";
    }
    // The bad lines end in CR LF and the good ones below in LF alone. A CR left on the last field
    // would spoil messages such as the one for accent x.
    text += written + "\r\n";
  }
  // The second line has spaces around its fields, which must be trimmed for its surface to match
  // the first.
  text += "鈴木,スズキ,0\n  鈴木 , スズキ , 1 , 姓 , 7\n";

  const UserDictionaryContents contents = ParseUserDictionary(text);
  // The extra problem is the repeated 鈴木.
  ASSERT_EQ(contents.problems.size(), bad.size() + 1);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(contents.problems[i].line, i + 3) << bad[i].line;
    EXPECT_NE(contents.problems[i].message.find(bad[i].problem),
              std::string::npos)
        << contents.problems[i].message;
  }
  // The same surface again: the later line is used, the earlier named.
  EXPECT_EQ(contents.problems.back().line, bad.size() + 3);
  // With 13 bad lines the two 鈴木 lines are 16 and 17: the problem is placed on 16 and its message
  // points to 17.
  EXPECT_NE(contents.problems.back().message.find(
                "given again on line " + std::to_string(bad.size() + 4)),
            std::string::npos);
  ASSERT_EQ(contents.words.size(), 1u);
  EXPECT_EQ(FormatUserWord(contents.words[0]), "鈴木,スズキ,1,姓,7");
  // The lines run parallel to the words: lines[0] is where words[0] was written.
  EXPECT_EQ(contents.lines[0], bad.size() + 4);
  EXPECT_EQ(DescribeProblem("/home/u/dictionary.csv", contents.problems[0]),
            "/home/u/dictionary.csv:3: the reading やまだ is not katakana");
}

// The text opens with a UTF-8 byte order mark, which must not become part of the first surface.
TEST(UserDictionaryFile, AcceptsEngineAccentLatinWordsAndHalfWidthKana) {
  const UserDictionaryContents contents = ParseUserDictionary(
      "\xEF\xBB\xBFTalvoro,タルヴォロ,2\nWi-Fi,ワイファイ,0\nﾃｽﾄ,テスト,*\n");
  // The streamed message is evaluated only when the expectation fails, and then problems[0]
  // exists.
  EXPECT_TRUE(contents.problems.empty()) << contents.problems[0].message;
  ASSERT_EQ(contents.words.size(), 3u);
  EXPECT_EQ(contents.words[2].accent, kEngineAccent);
  // The surface is written back in half-width as the user typed it; widening affects only its key.
  EXPECT_EQ(FormatUserWord(contents.words[2]), "ﾃｽﾄ,テスト,*");
}

TEST(UserDictionaryFile, AddingAWordThatIsThereReplacesItInPlace) {
  const std::string text =
      "# names\n日本,ニホン,2\n東京,トーキョー,0\n# the end\n";
  bool replaced = false;
  UserWord word{"日本", "ニッポン", 3, "", 5};
  // The new word has no part of speech and the default priority 5, so the line ends after the
  // accent. The comments and the other word keep their places.
  EXPECT_EQ(AddUserWord(text, word, replaced),
            "# names\n日本,ニッポン,3\n東京,トーキョー,0\n# the end\n");
  EXPECT_TRUE(replaced);
  // Full-width letters are the same word as ASCII ones.
  word = {"ＴＡＬＶＯＲＯ", "タルヴォロ", 2, "", 8};
  const std::string added = AddUserWord(text, word, replaced);
  // The flag is still true from the call before, so this also shows that AddUserWord clears it.
  EXPECT_FALSE(replaced);
  // Priority 8 has to be written, and the empty fourth field is kept so that it remains the fifth.
  EXPECT_EQ(added, text + "ＴＡＬＶＯＲＯ,タルヴォロ,2,,8\n");
  std::size_t removed = 0;
  // The ASCII name removes the word written in full-width letters, and the text returns to what it
  // was before the addition.
  EXPECT_EQ(RemoveUserWord(added, "TALVORO", removed), text);
  EXPECT_EQ(removed, 1u);
  EXPECT_EQ(RemoveUserWord(text, "大阪", removed), text);
  // Was 1 after the last removal: the count is set afresh, not added to.
  EXPECT_EQ(removed, 0u);
}

// Writes the byte order mark FF FE, then each unit with its low byte first, whatever the machine's
// own order: U+305F becomes 5F 30.
std::string Utf16LittleEndian(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST(UserDictionaryImport, VoicevoxJsonByIdOrAsAList) {
  // As VOICEVOX's engine gives /user_dict: words by id, surfaces in
  // full-width letters, naist-jdic's parts of speech.
  const std::string byId = R"({
    "5b1a4c1e-0000-4000-8000-000000000001": {
      "surface": "ｔａｌｖｏｒｏ", "priority": 7, "context_id": 1348,
      "part_of_speech": "名詞", "part_of_speech_detail_1": "固有名詞",
      "part_of_speech_detail_2": "人名", "part_of_speech_detail_3": "姓",
      "inflectional_type": "*", "inflectional_form": "*", "stem": "*",
      "yomi": "タルヴォロ", "pronunciation": "タルヴォロ",
      "accent_type": 2, "mora_count": 4, "accent_associative_rule": "*"},
    "5b1a4c1e-0000-4000-8000-000000000002": {
      "surface": "音声", "pronunciation": "オンセイ", "accent_type": 9,
      "priority": 5}})";
  ImportedWords imported;
  std::string error;
  ASSERT_TRUE(ImportUserWords(byId, imported, error)) << error;
  EXPECT_EQ(imported.format, "VOICEVOX JSON");
  ASSERT_EQ(imported.words.size(), 1u);
  // The full-width surface comes out in ASCII letters, and the four part-of-speech fields come
  // back as the single name 姓.
  EXPECT_EQ(FormatUserWord(imported.words[0]), "talvoro,タルヴォロ,2,姓,7");
  // A bad word does not fail the import. It is named by its position and surface, since JSON
  // entries have no useful line number.
  ASSERT_EQ(imported.problems.size(), 1u);
  EXPECT_EQ(imported.problems[0].message,
            "word 2 (音声): the accent 9 is past the 4 morae of オンセイ");

  // The same result object is passed again, and one word afterwards shows that the earlier
  // import's word was dropped.
  ASSERT_TRUE(ImportUserWords(
      R"([{"surface": "日本", "pronunciation": "ニホン", "accent_type": 2}])",
      imported, error));
  ASSERT_EQ(imported.words.size(), 1u);
  // An entry that gives no part of speech is imported as 名詞, written out because an empty field
  // would mean 固有名詞. The absent priority becomes the default and is left off.
  EXPECT_EQ(FormatUserWord(imported.words[0]), "日本,ニホン,2,名詞");

  // A word on its own.
  ASSERT_TRUE(ImportUserWords(
      R"({"surface": "東京", "pronunciation": "トッキョ", "accent_type": 1})",
      imported, error));
  ASSERT_EQ(imported.words.size(), 1u);

  // JSON that breaks off fails the import as a whole, unlike a single bad word.
  EXPECT_FALSE(ImportUserWords("{\"surface\": ", imported, error));
  EXPECT_EQ(error, "the file is not valid JSON");
}

TEST(UserDictionaryImport, ImeTextInUtf16WithTheAccentLeftToTheEngine) {
  // The first line is the tool's header and gives no word. The fourth field of 山田花子 is a note,
  // which is dropped.
  const std::string export16 = Utf16LittleEndian(
      u"!Microsoft IME Dictionary Tool\r\n"
      u"たるゔぉろ\t樽呂\t固有名詞\r\n"
      u"おせ\tお世話になっております\t短縮よみ\r\n"
      u"やまだはなこ\t山田花子\t人名\tmy note\r\n"
      u"こんぴゅーた\t電算機\t名詞\r\n");
  ImportedWords imported;
  std::string error;
  ASSERT_TRUE(ImportUserWords(export16, imported, error)) << error;
  EXPECT_EQ(imported.format, "IME text");
  std::vector<std::string> lines;
  for (const UserWord& word : imported.words) {
    lines.push_back(FormatUserWord(word));
  }
  // Hiragana readings become katakana, and the accent is * because this format has no field for
  // one.
  EXPECT_EQ(lines, (std::vector<std::string>{"樽呂,タルヴォロ,*,固有名詞",
                                             "山田花子,ヤマダハナコ,*,人名",
                                             "電算機,コンピュータ,*,名詞"}));
  ASSERT_EQ(imported.problems.size(), 1u);
  EXPECT_EQ(imported.problems[0].line, 3u);
}

TEST(UserDictionaryImport, OurOwnCsvAndTextThatIsNotUnicode) {
  ImportedWords imported;
  std::string error;
  ASSERT_TRUE(
      ImportUserWords("日本,ニホン,2\n日本,にほん,2\n", imported, error));
  EXPECT_EQ(imported.format, "Talvoro CSV");
  EXPECT_EQ(imported.words.size(), 1u);
  // The hiragana reading on the second line is reported, while the first line is still imported.
  EXPECT_EQ(imported.problems.size(), 1u);
  // There is no byte order mark, and 0x93 cannot begin a UTF-8 character, so the import fails
  // outright instead of listing bad lines.
  EXPECT_FALSE(ImportUserWords("\x93\xfa\x96\x7b", imported, error));
}

}  // namespace
