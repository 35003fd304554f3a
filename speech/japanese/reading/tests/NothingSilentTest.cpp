// Every character of the planes Japanese text uses is said, or named, or
// on the short list of what may stay silent.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/emoji/EmojiNames.h"
#include "speech/japanese/reading/tests/ReaderFixture.h"
#include "speech/japanese/reading/tests/ReadingTestText.h"

namespace {

// What may stay silent: punctuation (pauses and word boundaries), spaces,
// control and format characters, combining marks (they belong to the
// letter before them), spacing accents and emoji modifiers, decoration
// marks, and the marks that lengthen or repeat the kana or kanji before
// them, which alone have nothing to lengthen or repeat.
bool MayBeSilent(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UNASSIGNED:
    case U_SURROGATE:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_MODIFIER_SYMBOL:
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
      return true;
    default:
      break;
  }
  static constexpr std::u32string_view kMarksOfTheKanaBefore =
      U"ーゝゞヽヾ々〻〱〲〳〴〵ｰﾞﾟ";
  // Wave dashes and the minus sign, which read as a range, a long vowel or
  // マイナス beside what they join, are dashes alone.
  static constexpr std::u32string_view kDashes = U"〜~～−⁻₋";
  const std::u32string plain = PlainForm(c);  // ￫ is →
  return IsDecorationMark(c) ||
         (plain.size() == 1 && IsDecorationMark(plain[0])) ||
         kMarksOfTheKanaBefore.find(c) != std::u32string_view::npos ||
         kDashes.find(c) != std::u32string_view::npos;
}

class NothingSilentTest : public ReaderFixture {};

// Reads each character that must not be silent as `Around` puts it and
// reports those whose reading is `silent` (at most a few hundred).
template <typename Around>
std::string CharactersSaidAs(JapaneseReader& reader, std::string_view silent,
                             Around around, int& checked) {
  std::string found;
  int count = 0;
  for (const char32_t plane :
       {0x00000u, 0x10000u, 0x20000u, 0x30000u, 0xE0000u}) {
    for (char32_t c = plane; c < plane + 0x10000; ++c) {
      if (MayBeSilent(c)) continue;
      ++checked;
      std::string reading = reader.Read(Utf16(Utf8(around(c))));
      std::erase(reading, ' ');
      if (reading == silent && ++count <= 300) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
        found += code + Utf8(std::u32string(1, c)) + "\n";
      }
    }
  }
  return found;
}

TEST_F(NothingSilentTest, EveryCharacterIsSaidOrNamed) {
  int checked = 0;
  EXPECT_EQ(CharactersSaidAs(
                *reader_, "", [](char32_t c) { return std::u32string(1, c); },
                checked),
            "")
      << "alone";
  // Unicode's data is there: the planes hold over 100,000 such characters.
  EXPECT_GT(checked, 100000);
  // Between kana, where it is part of a run of Japanese text.
  EXPECT_EQ(CharactersSaidAs(
                *reader_, "アア",
                [](char32_t c) { return U"ア" + std::u32string(1, c) + U"ア"; },
                checked),
            "")
      << "between kana";
}

}  // namespace
