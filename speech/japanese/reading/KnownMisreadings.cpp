#include "speech/japanese/reading/KnownMisreadings.h"

namespace {

bool IsKanjiLetter(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

std::u32string_view Surface(std::u32string_view run, const Morpheme& m) {
  return run.substr(m.begin, m.end - m.begin);
}

// 値 is a price only where a price moves or is set: 値が上がる, 値を下げる,
// 値が張る, 値を付ける.
bool SpeaksOfPrice(std::u32string_view after) {
  if (after.starts_with(U"が") || after.starts_with(U"を")) {
    after.remove_prefix(1);
  }
  static constexpr std::u32string_view kPriceVerbs = U"上下張付崩動";
  return !after.empty() && kPriceVerbs.find(after[0]) != kPriceVerbs.npos;
}

// 何 before these sounds and before a counter is ナン.
bool TakesNan(const Morpheme& next, std::u32string_view nextSurface) {
  if (next.pronunciation.empty()) return false;
  static constexpr std::u32string_view kNanBefore = U"ダデドトナノテ";
  if (kNanBefore.find(next.pronunciation[0]) != kNanBefore.npos) return true;
  // 何個 何枚 何歳: a counter in kanji (but 何語 何色 何事 keep ナニ).
  static constexpr std::u32string_view kNaniBefore = U"語色事者";
  return next.kind == MorphemeKind::Attached && !nextSurface.empty() &&
         IsKanjiLetter(nextSurface[0]) &&
         kNaniBefore.find(nextSurface[0]) == kNaniBefore.npos;
}

}  // namespace

void FixKnownMisreadings(std::u32string_view run,
                         std::vector<Morpheme>& morphemes) {
  for (std::size_t k = 0; k < morphemes.size(); ++k) {
    Morpheme& m = morphemes[k];
    const std::u32string_view surface = Surface(run, m);
    Morpheme* next = k + 1 < morphemes.size() ? &morphemes[k + 1] : nullptr;
    if (surface == U"値" && m.pronunciation == U"ネ" &&
        !SpeaksOfPrice(run.substr(m.end))) {
      m.pronunciation = U"アタイ";
    } else if (surface == U"何" && next && Surface(run, *next) == U"色") {
      // naist-jdic reads it as a counter, ナンショク: one noun ナ[ニ]イロ.
      m.end = next->end;
      m.pronunciation = U"ナニイロ";
      m.kind = MorphemeKind::Noun;
      m.feature = "名詞,一般,*,*,*,*,何色,ナニイロ,ナニイロ,2/4,C1";
      morphemes.erase(morphemes.begin() + static_cast<std::ptrdiff_t>(k + 1));
    } else if (surface == U"何" && m.pronunciation == U"ナニ" && next &&
               TakesNan(*next, Surface(run, *next))) {
      m.pronunciation = U"ナン";
    }
  }
}
