// What reaches Open JTalk's fixed buffers, at and past each bound: long
// words, the kana fillers that Open JTalk joins into one word, too long
// lines and long clauses. Run under AddressSanitizer too (the asan-engine
// preset), where an overflow of those buffers fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "speech/japanese/reading/AccentPhrase.h"
#include "speech/japanese/reading/openjtalk/NjdAccent.h"
#include "speech/japanese/reading/openjtalk/OpenJTalkBounds.h"
#include "speech/japanese/reading/tests/ReaderFixture.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

std::string Repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::size_t CodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::size_t MoraeOf(const std::vector<AccentPhrase>& phrases) {
  std::size_t morae = 0;
  for (const AccentPhrase& phrase : phrases)
    morae += PhraseMorae(phrase).size();
  return morae;
}

class OpenJTalkBoundsTest : public ReaderFixture {};

// naist-jdic reads each of these as a one-mora filler, which Open JTalk
// joins into one word however long the run (350 ア overflowed
// njd_set_unvoiced_vowel's 1,024 bytes; 2,000 crashed the release build).
TEST_F(OpenJTalkBoundsTest, RunsOfFillersAreSaidWholeInBoundedWords) {
  for (std::string_view kana : {"ア", "ッ", "ヴ", "アッ"}) {
    for (std::size_t times :
         {kLongestNjdWord - 1, kLongestNjdWord, kLongestNjdWord + 1,
          std::size_t{350}, std::size_t{2000}}) {
      const std::string text = Repeat(kana, times);
      const std::vector<AccentPhrase> phrases =
          reader_->AccentPhrases(Utf16(text));
      std::size_t said = 0;
      for (const AccentPhrase& phrase : phrases) {
        for (const AccentWord& word : phrase.words) {
          EXPECT_LE(CodePoints(word.pronunciation), kLongestNjdWord)
              << kana << " × " << times;
          said += CodePoints(word.pronunciation);
        }
      }
      EXPECT_EQ(said, CodePoints(text)) << kana << " × " << times;
      const std::vector<std::string> labels =
          reader_->FullContextLabels(Utf16(text)).lines;
      EXPECT_EQ(labels.empty(), phrases.empty()) << kana << " × " << times;
    }
  }
  // Small kana alone say nothing, but must not break the buffers either.
  EXPECT_NO_FATAL_FAILURE(reader_->AccentPhrases(Utf16(Repeat("ャ", 2000))));
}

// A word of the reading step longer than the bound is cut into words of
// at most kLongestNjdWord, nothing lost.
TEST_F(OpenJTalkBoundsTest, LongUnknownWordsAreCutNotDropped) {
  const std::string text = Repeat("ヌペ", 500);  // no dictionary word
  const std::vector<AccentPhrase> phrases = reader_->AccentPhrases(Utf16(text));
  EXPECT_EQ(MoraeOf(phrases), 1000u);
}

// A line NJDNode_load could not hold is left out; the words around it
// are said.
TEST(OpenJTalkLines, TooLongLinesAreLeftOut) {
  const std::string word = "雨,名詞,一般,*,*,*,*,雨,アメ,アメ,1/2,C3";
  const std::string head = "雨,名詞,一般,*,*,*,";
  const std::string tail = ",雨,アメ,アメ,1/2,C3";
  for (std::size_t length :
       {kLongestNjdLine - 1, kLongestNjdLine, std::size_t{5000}}) {
    // A long conjugation form: a field NJDNode_load copies into one of
    // its buffers.
    const std::string line =
        head + std::string(length - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(line.size(), length);
    const std::vector<AccentPhrase> phrases =
        AccentPhrasesFromWords({word, line, word}, false);
    EXPECT_EQ(MoraeOf(phrases), length < kLongestNjdLine ? 6u : 4u) << length;
  }
}

// Words longer than the bound, whatever made them, are cut between the
// steps: the pieces say the word, the first keeps its accent.
TEST(OpenJTalkWords, BoundNjdWordsCutsEveryLongWord) {
  NJD njd;
  NJD_initialize(&njd);
  const std::string longWord = Repeat("キャ", 30) + Repeat("’ア", 40);
  for (const std::string& pron : {std::string("アメ"), longWord}) {
    const int morae = pron == longWord ? 70 : 2;
    NJDNode* node = static_cast<NJDNode*>(std::calloc(1, sizeof(NJDNode)));
    NJDNode_initialize(node);
    NJDNode_set_string(node, pron.c_str());
    NJDNode_set_pos(node, "名詞");
    NJDNode_set_pron(node, pron.c_str());
    NJDNode_set_acc(node, 2);
    NJDNode_set_mora_size(node, morae);
    NJD_push_node(&njd, node);
  }
  BoundNjdWords(&njd);
  std::string said;
  int morae = 0;
  int accented = 0;
  for (NJDNode* node = njd.head; node; node = node->next) {
    EXPECT_LE(CodePoints(NJDNode_get_pron(node)), kLongestNjdWord);
    const std::string_view pron = NJDNode_get_pron(node);
    EXPECT_FALSE(pron.starts_with("’") || pron.starts_with("ャ"))
        << "cut from its mora: " << pron;
    if (node != njd.head) said += NJDNode_get_pron(node);
    if (node != njd.head) morae += NJDNode_get_mora_size(node);
    accented += NJDNode_get_acc(node) != 0;
    if (!node->next) {
      EXPECT_EQ(node, njd.tail);
    }
  }
  EXPECT_EQ(said, longWord);
  EXPECT_EQ(morae, 70);
  EXPECT_EQ(accented, 2);  // アメ and the long word's first piece
  NJD_clear(&njd);
}

// A clause of more morae than jpcommon is given at once is labelled in
// runs of whole phrases, each with its silences, nothing lost.
TEST_F(OpenJTalkBoundsTest, LongClausesAreLabelledInRuns) {
  const std::string text = Repeat("雨が、", 300);  // 300 phrases, 900 morae
  const std::vector<AccentPhrase> phrases = reader_->AccentPhrases(Utf16(text));
  ASSERT_EQ(MoraeOf(phrases), 900u);
  std::size_t silences = 0;
  std::size_t vowels = 0;
  for (const std::string& label : FullContextLabelsFor(phrases).lines) {
    const std::string phoneme = label.substr(
        label.find('-') + 1, label.find('+') - label.find('-') - 1);
    silences += phoneme == "sil";
    vowels += phoneme == "a" || phoneme == "e";
  }
  EXPECT_EQ(vowels, 900u);
  EXPECT_EQ(silences, 2 * LabelRuns(phrases).size());
  EXPECT_GE(LabelRuns(phrases).size(), 3u);
}

}  // namespace
