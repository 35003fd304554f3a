#include "speech/japanese/reading/KanaRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "speech/japanese/reading/tests/ReadingTestText.h"

#ifdef TALVORO_TEST_WITH_ESPEAK
#include "speech/japanese/reading/tests/EspeakPhonemes.h"
#endif

namespace {

struct KanaCase {
  std::u32string_view word;
  std::u32string_view speakable;
};

TEST(MakeSpeakableKana, RewritesWhatEspeakCannotRead) {
  const KanaCase cases[] = {
      // Hiragana become katakana; plain words stay as they are.
      {U"ひらがな", U"ヒラガナ"},
      {U"トーキョー", U"トーキョー"},
      {U"ティーパーティー", U"ティーパーティー"},
      // The vowel-long-vowel trap: the ー becomes the vowel.
      {U"アアー", U"アアア"},
      {U"ヲオーク", U"オオオク"},
      {U"カアー", U"カアア"},
      {U"オオーカ", U"オオオカ"},
      {U"カイーカ", U"カイーカ"},  // different vowels: no trap
      // ー with nothing to lengthen.
      {U"ー", U""},
      {U"ーカ", U"カ"},
      {U"カーー", U"カー"},
      {U"ンー", U"ン"},
      {U"カッー", U"カッ"},
      // Small vowels: kept where they combine, enlarged elsewhere, a long
      // vowel where they repeat the vowel.
      {U"ファイル", U"ファイル"},
      {U"ウィキ", U"ウィキ"},
      {U"カィ", U"カイ"},
      {U"ァカ", U"アカ"},
      {U"カァ", U"カー"},
      {U"カァー", U"カー"},
      {U"クウィ", U"クウイ"},
      {U"ャカ", U"ヤカ"},
      // ッ only before a consonant.
      {U"ガッコー", U"ガッコー"},
      {U"カッア", U"カア"},
      {U"ッヤ", U"ヤ"},
      {U"カッ", U"カッ"},
      {U"ッッカ", U"ッカ"},
      // ヴ as ブ's row.
      {U"ヴァイオリン", U"バイオリン"},
      {U"ヴ", U"ブ"},
      {U"ブヴォ", U"ブボ"},
      {U"ヴュ", U"ビュ"},
      // Rare and obsolete kana.
      {U"ゐゑを", U"イエオ"},
      {U"ヶヵヮ", U"ケカワ"},
      {U"ㇰ", U"ク"},
      {U"ゟ", U"ヨリ"},
      // Iteration marks repeat the kana before them.
      {U"いすゞ", U"イスズ"},
      {U"こゝろ", U"ココロ"},
      {U"ゝ", U""},
      // Everything that is not kana is dropped.
      {U"東京タワー", U"タワー"},
      {U"・〜々A1", U""},
  };
  for (const KanaCase& c : cases) {
    EXPECT_EQ(Utf8(MakeSpeakableKana(c.word)), Utf8(c.speakable))
        << Utf8(c.word);
  }
}

TEST(CutLongWord, CutsBeforeAFullMoraWithinTheLimit) {
  const std::u32string word =
      U"アイウエオカキクケコキャキュキョッカーンサシスセソタチツテト";
  for (std::size_t limit : {1u, 3u, 5u, 8u, 40u, 100u}) {
    const std::vector<std::u32string> pieces = CutLongWord(word, limit);
    std::u32string joined;
    for (const std::u32string& piece : pieces) {
      EXPECT_LE(piece.size(), limit);
      EXPECT_FALSE(piece.empty());
      if (&piece != &pieces.front() && limit > 2) {
        // Each later piece starts a mora: never with ャ, ッ, ー or ン.
        EXPECT_EQ(std::u32string_view(U"ャュョッーン").find(piece[0]),
                  std::u32string_view::npos)
            << Utf8(piece) << " at limit " << limit;
      }
      joined += piece;
    }
    EXPECT_EQ(Utf8(joined), Utf8(word));
  }
  EXPECT_TRUE(CutLongWord(U"", 40).empty());
}

TEST(CutLongWord, CutsARunWithoutMoraStartsAtTheLimit) {
  const std::u32string word(50, U'ッ');
  const std::vector<std::u32string> pieces = CutLongWord(word, 40);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 40u);
  EXPECT_EQ(pieces[1].size(), 10u);
}

#ifdef TALVORO_TEST_WITH_ESPEAK

// The alphabet the rules must cope with: every katakana letter, the
// long-vowel and iteration marks.
std::u32string KanaAlphabet() {
  std::u32string alphabet;
  for (char32_t c = U'ァ'; c <= U'ヺ'; ++c) alphabet += c;
  alphabet += U"ーヽヾ";
  return alphabet;
}

// espeak-ng falls back to English ("Japanese letter") on a word it cannot
// read, and spells a whole word letter by letter when one spot in it is
// wrong; a voiced kana after the word shows that as a fallback too.
void ExpectReadAsJapanese(std::u32string_view word) {
  const std::u32string kana = MakeSpeakableKana(word);
  for (std::u32string_view sentinel : {U"", U"ガ"}) {
    const std::string text = Utf8(kana + std::u32string(sentinel));
    const std::optional<std::string> phonemes = JapanesePhonemes(text);
    ASSERT_TRUE(phonemes.has_value()) << "espeak-ng's ja voice is missing";
    EXPECT_EQ(phonemes->find("(en)"), std::string::npos)
        << Utf8(word) << " → " << text << " → " << *phonemes;
  }
}

TEST(MakeSpeakableKana, EspeakReadsEveryPairOfKanaAsJapanese) {
  const std::u32string alphabet = KanaAlphabet();
  for (char32_t a : alphabet) {
    for (char32_t b : alphabet) {
      const char32_t word[] = {a, b};
      ExpectReadAsJapanese(std::u32string_view(word, 2));
      if (HasFailure()) return;
    }
  }
}

TEST(MakeSpeakableKana, EspeakReadsRandomKanaWordsAsJapanese) {
  const std::u32string alphabet = KanaAlphabet();
  std::mt19937 random(20260101);
  for (int n = 0; n < 20000 && !HasFailure(); ++n) {
    std::u32string word(3 + random() % 6, U' ');
    for (char32_t& c : word) c = alphabet[random() % alphabet.size()];
    ExpectReadAsJapanese(word);
  }
}

#endif

}  // namespace
