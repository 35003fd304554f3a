/*
 * Checks the words spoken for single characters, spelled text, punctuation and keys. Spelling is
 * expected to give the same names as single characters do, joined by pauses, and key names reuse
 * them for letters and digits. What has no name of its own comes back unchanged, so it still
 * reaches the engine.
 */
#include "speechd/SpokenForms.h"

#include <gtest/gtest.h>

namespace {

TEST(SpokenFormsTest, CharacterNames) {
  const struct {
    char32_t c;
    CapitalLetters capitals;
    const char16_t* name;
  } cases[] = {
      {U'a', CapitalLetters::kNone, u"エー"},
      {U'A', CapitalLetters::kNone, u"エー"},
      {U'A', CapitalLetters::kSpell, u"オオモジ エー"},
      {U'Ｗ', CapitalLetters::kIcon, u"オオモジ ダブリュー"},
      {U'w', CapitalLetters::kSpell, u"ダブリュー"},
      {U'7', CapitalLetters::kNone, u"ナナ"},
      {U'３', CapitalLetters::kNone, u"サン"},
      {U' ', CapitalLetters::kNone, u"スペース"},
      {U'。', CapitalLetters::kNone, u"マル"},
      {U'?', CapitalLetters::kNone, u"クエスチョンマーク"},
      {U'ゃ', CapitalLetters::kNone, u"チイサイや"},
      {U'ッ', CapitalLetters::kNone, u"チイサイツ"},
      {U'あ', CapitalLetters::kNone, u"あ"},
      {U'漢', CapitalLetters::kNone, u"漢"},
      {U'😀', CapitalLetters::kNone, u"😀"},
  };
  // Full-width letters and digits are named like the ASCII ones. A small kana is named as small
  // plus its full-size form. Both kSpell and kIcon announce a capital in words. The code point is
  // printed as a number on failure.
  for (const auto& c : cases)
    EXPECT_EQ(CharacterName(c.c, c.capitals), c.name) << int(c.c);
}

TEST(SpokenFormsTest, SpellingSaysEachCharacterWithPausesAndNoSpaces) {
  // The space is dropped without leaving a pause of its own: five characters give four names and
  // three pauses.
  EXPECT_EQ(SpellOut(u"Ab あ1", CapitalLetters::kSpell),
            u"オオモジ エー、ビー、あ、イチ");
  EXPECT_EQ(SpellOut(u"", CapitalLetters::kNone), u"");
  // The emoji is two UTF-16 units but one character, so no pause may split it.
  EXPECT_EQ(SpellOut(u"😀x", CapitalLetters::kNone), u"😀、エックス");
}

TEST(SpokenFormsTest, PunctuationModesReadMoreMarksInTurn) {
  const std::u16string text = u"A@b(c)。";
  EXPECT_EQ(SpeakPunctuation(text, PunctuationMode::kNone), text);
  // The modes add up: kSome names the at sign, kMost also the brackets, and the full stop waits
  // for kAll.
  EXPECT_EQ(SpeakPunctuation(text, PunctuationMode::kSome),
            u"A アットマーク b(c)。");
  EXPECT_EQ(SpeakPunctuation(text, PunctuationMode::kMost),
            u"A アットマーク b カッコ c カッコトジ 。");
  // A mark that ends a clause keeps its pause after its name.
  EXPECT_EQ(SpeakPunctuation(text, PunctuationMode::kAll),
            u"A アットマーク b カッコ c カッコトジ  マル。");
  // The space before the name is there even at the start of the text.
  EXPECT_EQ(SpeakPunctuation(u"！", PunctuationMode::kAll),
            u" ビックリマーク！");
}

TEST(SpokenFormsTest, KeyNames) {
  const struct {
    const char* key;
    const char16_t* name;
  } cases[] = {
      {"a", u"エー"},
      {"shift_a", u"シフト エー"},
      {"control_alt_delete", u"コントロール オルト デリート"},
      {"enter", u"エンター"},
      {"kp-enter", u"テンキー エンター"},
      {"kp-5", u"テンキー ゴ"},
      {"f12", u"エフイチニ"},
      {"space", u"スペース"},
      {"_", u"アンダーバー"},
      {"shift_", u"shift_"},
      {"ú", u"ú"},
      {"あ", u"あ"},
      {"unknownkey", u"unknownkey"},
  };
  // Modifiers are split off at underscores, but a lone "_" is the character itself, and "shift_"
  // with no key after it is left whole. The digits of f12 are said one by one.
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
}

}  // namespace
