#include <algorithm>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/loanwords/LatinWords.h"
#include "speech/japanese/reading/loanwords/LoanwordAccent.h"
#include "speech/japanese/reading/text/TextStages.h"

namespace {

// www, or a w after Japanese text: laughter, not letters.
bool IsLaughter(const TextReadingState& state, std::u32string_view word,
                std::size_t i) {
  if (word.find_first_not_of(U"wW") != std::u32string_view::npos) {
    return false;
  }
  const char32_t before = i > 0 ? state.text[i - 1] : 0;
  return word.size() >= 2 || before >= 0x80;
}

bool IsIsbn(std::u32string_view word) {
  return word == U"ISBN" || word == U"isbn";
}

}  // namespace

std::size_t ReadLatinText(TextReadingState& state, std::size_t i) {
  state.EmitPending();
  std::size_t end = i;
  while (end < state.text.size()) {
    if (IsAsciiLetter(state.text[end])) {
      ++end;
    } else if ((state.text[end] == U'-' || state.text[end] == U'.' ||
                state.text[end] == U'\'') &&
               IsAsciiLetter(state.At(end + 1)) && end > i) {
      ++end;
    } else {
      break;
    }
  }
  const std::u32string_view word =
      std::u32string_view(state.text).substr(i, end - i);
  state.writer.StartPhrase();
  state.StopSpellingDigits();
  if (IsLaughter(state, word, i)) {
    state.writer.Append(U"ワラ");
  } else {
    const std::u32string kana = ReadLatinWord(word, state.lookups.latin);
    // A dictionary's word keeps its accent (アイフォーン 3/5, NHK 5/7),
    // one word even where espeak-ng is given its letters apart.
    if (std::string feature = LatinWordFeature(word, kana, state.lookups.latin);
        !feature.empty()) {
      std::u32string said = kana;
      std::erase(said, U' ');
      feature = WithSpelledAccent(word, kana, std::move(feature));
      state.writer.AppendRead(
          kana, {{std::move(said), WordRole::Dictionary, std::move(feature),
                  std::u32string(word)}});
    } else if (std::vector<LatinWordPart> parts =
                   LatinWordParts(word, kana, state.lookups.latin);
               !parts.empty()) {
      // A compound of entries (GitHub = Git + Hub): one word of parts
      // with their accents, which the accent step joins.
      std::vector<SpokenWord> words;
      for (LatinWordPart& part : parts) {
        const WordRole role =
            part.feature.empty() ? WordRole::Noun : WordRole::Dictionary;
        words.push_back({std::move(part.kana),
                         role,
                         std::move(part.feature),
                         {},
                         !words.empty()});
      }
      state.writer.AppendRead(kana, std::move(words));
    } else if (std::string ruled = RuleAccentFeature(word, kana);
               !ruled.empty()) {
      // A word no dictionary knows: the loanword accent rule (フォ]ーマット)
      // or that of spelled letters (エヌエスシ]ーディー).
      std::u32string said = kana;
      std::erase(said, U' ');
      state.writer.AppendRead(kana, {{std::move(said), WordRole::Dictionary,
                                      std::move(ruled), std::u32string(word)}});
    } else {
      state.writer.Append(kana);
    }
  }
  if (state.At(end) == U'#' && !IsAsciiAlnum(state.At(end + 1))) {
    state.writer.Append(U"シャープ");  // C#, F#
    ++end;
  }
  if (IsIsbn(word)) state.SpellNextDigits();
  if (!IsLaughter(state, word, i) &&
      std::all_of(word.begin(), word.end(), IsAsciiLetter)) {
    state.MarkCutsInLongUnit(i, end, kLongestReadLatinWord + 1);
  }
  return end;
}
