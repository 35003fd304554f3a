/*
 * Checks how SSML becomes pieces of plain text, each with the index marks that follow it.
 * Well-formed input is read with its markup applied; malformed input must still yield its text and
 * its marks, so that nothing sent goes unspoken. Most cases compare a compact one-line form of the
 * pieces, while the Japanese test looks at the pieces directly.
 */
#include "speechd/SsmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "text|mark,mark|text..." for compact expectations.
std::string Show(const std::vector<SpokenPiece>& pieces) {
  std::u16string out;
  for (const SpokenPiece& piece : pieces) {
    // The bar depends on the output so far, not on the piece count: a first piece with a mark but
    // no text still gets one, as in "[s]|a[e]".
    if (!out.empty()) out += u'|';
    out += piece.text;
    // Names are widened byte by byte, which is right for ASCII names only.
    for (const std::string& mark : piece.marksAfter)
      out += u'[' + std::u16string(mark.begin(), mark.end()) + u']';
  }
  std::string utf8;
  // Goes by UTF-16 unit, so a surrogate pair would show as two question marks.
  for (char16_t c : out) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += "?";  // the tests' texts are ASCII but for one case below
    }
  }
  return utf8;
}

struct Case {
  const char* ssml;
  const char* spoken;
};

TEST(SsmlTextTest, WellFormedSsml) {
  // A mark closes its piece, so two in a row leave an empty piece between them. Paragraphs,
  // sentences and breaks become newlines, an alias replaces the words it covers, and a desc is
  // left out. Markup inside an entity's value is read as markup, so &e; gives just "E".
  const Case cases[] = {
      {"<speak>Hello</speak>", "Hello"},
      {"<speak>a<mark name=\"m1\"/>b</speak>", "a[m1]|b"},
      {"<speak><mark name=\"s\"/>a<mark name=\"e\"/></speak>", "[s]|a[e]"},
      {"<speak>a<mark name=\"x\"/><mark name=\"y\"/>b</speak>", "a[x]|[y]|b"},
      {"<speak>1 &lt; 2 &amp;&amp; &#x41;&#66;</speak>", "1 < 2 && AB"},
      {"<speak>x<!-- no --><?pi no?><![CDATA[<y>]]></speak>", "x<y>"},
      {"<speak><p>one</p><s>two</s>a<break time=\"1s\"/>b</speak>",
       "one\ntwo\na\nb"},
      {"<speak><sub alias=\"W3C\">World Wide Web</sub></speak>", "W3C"},
      {"<speak><audio src=\"x\">said<desc>not</desc></audio></speak>", "said"},
      {"<speak><prosody "
       "rate=\"fast\"><emphasis>in</emphasis></prosody></speak>",
       "in"},
      {"<?xml version=\"1.0\"?><!DOCTYPE speak [<!ENTITY e \"<b>E</b>\">]>"
       "<speak>&e;</speak>",
       "E"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(ReadSsml(c.ssml)), c.spoken) << c.ssml;
}

TEST(SsmlTextTest, MalformedSsmlIsSpokenAsItsTextWithoutMarkup) {
  // A "<" that starts no tag is kept as text, but a tag cut off at the end is dropped. A ">"
  // inside quotes does not close its tag. An unknown entity disappears and leaves the spaces on
  // both sides, while known ones are still decoded.
  const Case cases[] = {
      {"<speak>bad <b>unclosed", "bad unclosed"},
      {"<speak>a < b & c</speak>", "a < b & c"},
      {"plain text", "plain text"},
      {"lead<speak>x</speak>tail", "leadxtail"},
      {"<speak>x &unknown; y &amp; &#x3042;</speak>", "x  y & ?"},
      {"<speak><w a=\"<>\">t</w>", "t"},
      {"<speak>a<mark name='m'>b</speak", "a[m]|b"},
      {"<speak>x<!-- open comment", "x"},
      {"<speak>x</sp", "x"},
      {"", ""},
      {"<", "<"},
      {"a&", "a&"},
      {"<speak>\xff\xfe ok</speak>", "?? ok"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(ReadSsml(c.ssml)), c.spoken) << c.ssml;
}

TEST(SsmlTextTest, JapaneseTextKeepsItsCharacters) {
  const std::vector<SpokenPiece> pieces =
      ReadSsml("<speak>今日は。<mark name=\"__spd_0\"/>晴れ</speak>");
  // Stops here on a wrong count, because the lines below index both pieces.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, u"今日は。");
  EXPECT_EQ(pieces[0].marksAfter, std::vector<std::string>{"__spd_0"});
  EXPECT_EQ(pieces[1].text, u"晴れ");
}

}  // namespace
