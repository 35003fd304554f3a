// Clauses are cut where the reading may be cut: a number, a word or an
// address across a clause's edge is said as it is said alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/japanese/reading/ReadingClauses.h"
#include "speech/japanese/reading/tests/ReaderFixture.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

constexpr std::size_t kClauseUnits = 160;

class ClauseCuttingTest : public ReaderFixture {
 protected:
  // The reading clause by clause, as the engine and --reading read it,
  // without the spaces, pauses and line breaks between words and clauses.
  static std::string ReadByClauses(std::u16string_view text) {
    std::string reading;
    ForEachReadingClause(
        text, reader_->CutsOf(),
        [&](std::u16string_view clause) {
          EXPECT_LE(clause.size(), kClauseUnits);
          reading += reader_->Read(clause);
          return true;
        },
        kClauseUnits);
    return WithoutSpaces(reading);
  }

  // Where `reading` first differs from `expected`, with a little of both
  // from there; empty when they are the same.
  static std::string Difference(const std::string& reading,
                                const std::string& expected) {
    const std::u32string a = Utf8ToUtf32(reading);
    const std::u32string b = Utf8ToUtf32(expected);
    if (a == b) return {};
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 10 ? at - 10 : 0;
    return "at " + std::to_string(at) + ": " + Utf8(a.substr(from, 40)) +
           " instead of " + Utf8(b.substr(from, 40));
  }

  // The words alone: a pause between clauses is the clause's edge.
  static std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    std::erase(text, '\n');
    for (std::string_view pause : {"。", "、"}) {
      for (std::size_t at; (at = text.find(pause)) != std::string::npos;) {
        text.erase(at, pause.size());
      }
    }
    return text;
  }
};

TEST_F(ClauseCuttingTest, SaysAUnitAcrossAClauseEdgeAsItIsSaidAlone) {
  const std::string_view units[] = {
      "12,345,678円",
      "１７０．５センチ",
      "3.14159%",
      "090-1234-5678",
      "10:30",
      "https://www.example.co.jp/news/2026/12/25/article?id=3&lang=ja",
      "taro.yamada@example.com",
      // Longer than a clause: its silent path and query are skipped.
      "https://www.example.co.jp/"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      "?id=3",
      "iPhone",
      "GitHub",
      "12月1日",
      "三百本",
  };
  // What the text before the unit says.
  std::vector<std::string> filler(2048);
  for (std::size_t n = 1; n < filler.size(); ++n) {
    filler[n] = ReadByClauses(std::u16string(n, u'今'));
  }
  for (std::string_view unit : units) {
    const std::u16string text16 = Utf16(unit);
    const std::string alone = WithoutSpaces(Read(unit));
    ASSERT_FALSE(alone.empty()) << unit;
    // Every place of the unit on the edge of the first clause, and on the
    // edge of the window the walker reads ahead.
    for (std::size_t edge : {kClauseUnits, std::size_t{2048}}) {
      const std::size_t first =
          edge > text16.size() ? edge - text16.size() + 1 : 1;
      for (std::size_t before = first; before < edge; ++before) {
        const std::u16string text =
            std::u16string(before, u'今') + text16 + u"。";
        EXPECT_EQ(Difference(ReadByClauses(text), filler[before] + alone), "")
            << unit << " after " << before << " units";
      }
    }
  }
}

// A unit longer than a clause is cut where its reading is the same in
// pieces: a long number digit by digit, a long word letter by letter.
TEST_F(ClauseCuttingTest, CutsALongerUnitWhereItsReadingAllowsIt) {
  std::u16string digits;
  for (int i = 0; i < 170; ++i) digits += static_cast<char16_t>(u'1' + i % 9);
  const std::u16string letters(200, u'x');
  for (const std::u16string& unit : {digits, letters}) {
    const std::string alone = WithoutSpaces(reader_->Read(unit));
    for (std::size_t before : {0u, 10u, 100u, 159u}) {
      const std::u16string text = std::u16string(before, u'今') + unit;
      const std::string reading = ReadByClauses(text);
      EXPECT_NE(reading.find(alone), std::string::npos)
          << "after " << before << ": " << reading << "\nalone: " << alone;
    }
  }
}

// Only a long first clause is cut again, once, where the reading may be
// cut, and its first piece says that the sentence goes on. The cuts its
// window was read for serve that cut too: a text of one window is read for
// its cuts once.
TEST_F(ClauseCuttingTest, ALongFirstClauseIsCutOnceAtAPhrase) {
  struct Case {
    std::u16string text;
    std::vector<std::pair<std::string, bool>> pieces;
  };
  const Case cases[] = {
      {u"今日は良い天気です。", {{"今日は良い天気です。", false}}},
      {u"昔々ある所に大きな桃の木がありました。昔々ある所に大きな桃の木",
       {{"昔々ある所に大きな桃の", true},
        {"木がありました。", false},
        {"昔々ある所に大きな桃の木", false}}},
      {u"はい。昔々ある所に大きな桃の木がありました。",
       {{"はい。", false}, {"昔々ある所に大きな桃の木がありました。", false}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, bool>> pieces;
    int readings = 0;
    const ReadingCutsOf cutsOf = [&](std::u16string_view window) {
      ++readings;
      return reader_->ReadingCuts(window);
    };
    ForEachSpokenClause(
        c.text, cutsOf, 12, [&](std::u16string_view clause, bool continues) {
          pieces.emplace_back(Utf8(Utf16ToUtf32(clause)), continues);
          return true;
        });
    EXPECT_EQ(pieces, c.pieces) << Utf8(Utf16ToUtf32(c.text));
    EXPECT_EQ(readings, 1) << Utf8(Utf16ToUtf32(c.text));
  }
}

}  // namespace
