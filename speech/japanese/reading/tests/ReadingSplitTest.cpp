#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/ReadingClauses.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

std::vector<std::string> Pieces(std::u16string_view text,
                                std::size_t maxUnits) {
  std::vector<std::string> pieces;
  for (std::u16string_view piece : SplitForReading(text, maxUnits)) {
    pieces.push_back(Utf8(Utf16ToUtf32(piece)));
  }
  return pieces;
}

using Split = std::vector<std::string>;

TEST(SplitForReading, CutsAfterSentenceEndsWithTheirClosingMarks) {
  EXPECT_EQ(Pieces(u"今日は。明日は！", 160), (Split{"今日は。", "明日は！"}));
  EXPECT_EQ(Pieces(u"「はい。」と言った？ええ", 160),
            (Split{"「はい。」", "と言った？", "ええ"}));
  EXPECT_EQ(Pieces(u"One! Two? Three", 160),
            (Split{"One! ", "Two? ", "Three"}));
  EXPECT_EQ(Pieces(u"行一\r\n行二\n\n行三", 160),
            (Split{"行一\r\n", "行二\n\n", "行三"}));
  EXPECT_EQ(Pieces(u"3.5は数", 160), (Split{"3.5は数"}));
  EXPECT_TRUE(SplitForReading(u"", 160).empty());
}

TEST(SplitForReading, CutsLongSentencesAtClauseMarksThenSpaces) {
  EXPECT_EQ(Pieces(u"あいうえお、かきくけこさしす", 10),
            (Split{"あいうえお、", "かきくけこさしす"}));
  EXPECT_EQ(Pieces(u"abc def ghijkl", 8), (Split{"abc def ", "ghijkl"}));
  // Away from the end of the window a clause mark loses to a boundary near
  // it, so that every piece stays long.
  EXPECT_EQ(Pieces(u"あ、いうえおかきくけこさ", 10),
            (Split{"あ、いうえおかきくけ", "こさ"}));
}

TEST(SplitForReading, WithoutMarksCutsBetweenPhrases) {
  // Between hiragana and the kanji or katakana that start the next word,
  // never inside a word, nor after the prefixes お and ご.
  EXPECT_EQ(Pieces(u"昔々ある所に大きな桃の木がありました", 12),
            (Split{"昔々ある所に大きな桃の", "木がありました"}));
  EXPECT_EQ(Pieces(u"あのテレビはお茶ご飯", 8),
            (Split{"あのテレビはお茶", "ご飯"}));
}

TEST(SplitForReading, KeepsSurrogatePairsAndMarksWhole) {
  // U+20BB7 𠮷 is a surrogate pair; U+3099 is a voicing mark.
  const std::u16string pairs = u"𠮷𠮷𠮷𠮷𠮷";
  for (std::size_t maxUnits : {0u, 1u, 2u, 3u, 4u}) {
    for (std::u16string_view piece : SplitForReading(pairs, maxUnits)) {
      EXPECT_EQ(piece.size() % 2, 0u) << "maxUnits " << maxUnits;
    }
  }
  for (std::u16string_view piece : SplitForReading(u"かか\u3099かかか", 3)) {
    EXPECT_NE(piece.front(), u'\u3099') << "a voicing mark cut off";
  }
}

// The properties every split has, on random texts over a small alphabet
// where the tricky spots (pairs, marks, breaks) are common.
TEST(SplitForReading, CoversTheTextInPiecesWithinTheLimit) {
  const std::u16string alphabet = u"あ漢a1 、。!?\n\r」\u3099\U00020BB7";
  std::mt19937 random(7);
  for (int n = 0; n < 3000; ++n) {
    std::u16string text;
    const std::size_t length = random() % 200;
    while (text.size() < length) {
      const std::size_t i = random() % alphabet.size();
      if (alphabet[i] >= 0xDC00 && alphabet[i] <= 0xDFFF) continue;
      text += alphabet[i];
      if (alphabet[i] >= 0xD800 && alphabet[i] <= 0xDBFF) {
        text += alphabet[i + 1];
      }
    }
    if (random() % 8 == 0 && !text.empty())
      text[random() % text.size()] = 0xD800;
    const std::size_t maxUnits = 2 + random() % 40;
    const std::vector<std::u16string_view> pieces =
        SplitForReading(text, maxUnits);
    std::u16string joined;
    for (std::u16string_view piece : pieces) {
      ASSERT_FALSE(piece.empty());
      ASSERT_LE(piece.size(), maxUnits);
      const char16_t last = piece.back();
      const std::size_t end = joined.size() + piece.size();
      if (last >= 0xD800 && last <= 0xDBFF && end < text.size()) {
        EXPECT_FALSE(text[end] >= 0xDC00 && text[end] <= 0xDFFF)
            << "split a surrogate pair";
      }
      joined += piece;
    }
    ASSERT_EQ(joined, text);
  }
}

// What the pause after a clause stands for.
TEST(EndOfClause, TellsCommasSentencesAndParagraphsApart) {
  const std::pair<std::u16string, ClauseEnd> cases[] = {
      {u"昔々ある所に", ClauseEnd::kNothing},
      {u"木の 」", ClauseEnd::kNothing},
      {u"", ClauseEnd::kNothing},
      {u"あいうえお、", ClauseEnd::kClauseMark},
      {u"abc, ", ClauseEnd::kClauseMark},
      {u"今日は。", ClauseEnd::kSentence},
      {u"「はい！」　", ClauseEnd::kSentence},
      {u"Two? ", ClauseEnd::kSentence},
      {u"行一\r\n", ClauseEnd::kSentence},  // a line of a wrapped paragraph
      {u"行一\n", ClauseEnd::kSentence},
      {u"今日は。\n", ClauseEnd::kParagraph},
      {u"今日は。」\r\n", ClauseEnd::kParagraph},
      {u"行二\n\n", ClauseEnd::kParagraph},
      {u"行二\r\n \r\n", ClauseEnd::kParagraph},
      {u"行二\u2029", ClauseEnd::kParagraph},
  };
  for (const auto& [clause, end] : cases)
    EXPECT_EQ(EndOfClause(clause), end) << Utf8(Utf16ToUtf32(clause));
}

}  // namespace
