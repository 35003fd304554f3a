#include "speech/japanese/reading/text/TextReadingState.h"

#include <algorithm>
#include <utility>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/KanaRules.h"

void TextReadingState::AddPhrase(std::u32string_view kana) {
  writer.StartPhrase();
  writer.Append(kana);
  writer.StartPhrase();
}

void TextReadingState::EmitPending() {
  if (!pending) return;
  PendingNumber waiting = std::move(*pending);
  pending.reset();
  if (!waiting.joinsWord) writer.StartPhrase();
  AppendNumber(waiting.number, waiting.counter);
}

void TextReadingState::EmitNumber(const WrittenNumber& number,
                                  const CounterRule* counter, bool joinsWord) {
  const bool afterMonth = writer.MonthJustRead();
  if (!joinsWord) writer.StartPhrase();
  AppendNumber(number, counter, afterMonth);
  if (counter && counter->month) writer.SetMonthJustRead();
}

void TextReadingState::AppendNumber(const WrittenNumber& number,
                                    const CounterRule* counter,
                                    bool afterMonth) {
  const std::u32string full = ReadNumber(number, counter, afterMonth);
  if (!counter) {
    writer.Append(full, WordRole::Numeral);
    return;
  }
  const std::u32string bare = ReadNumber(number, nullptr, afterMonth);
  std::size_t cut = 0;
  while (cut < full.size() && cut < bare.size() && full[cut] == bare[cut]) {
    ++cut;
  }
  while (cut > 0 && cut < full.size() && CountMorae(full.substr(cut, 1)) == 0) {
    --cut;  // a small kana stays with its mora
  }
  if (cut == 0) {
    // 7時 シチジ: the numeral is read otherwise before this counter; the
    // counter is still its usual kana at the end.
    for (std::u32string_view kana :
         {counter->plain, counter->afterSokuon, counter->afterN}) {
      if (!kana.empty() && kana.size() < full.size() &&
          std::u32string_view(full).ends_with(kana)) {
        cut = full.size() - kana.size();
        break;
      }
    }
  }
  if (cut == 0 || cut == full.size()) {
    writer.Append(full, WordRole::Numeral);
    return;
  }
  writer.Append(std::u32string_view(full).substr(0, cut), WordRole::Numeral);
  writer.Append(std::u32string_view(full).substr(cut), WordRole::Counter,
                CounterFeature(*counter));
}

const std::string& TextReadingState::CounterFeature(
    const CounterRule& counter) {
  const std::u32string surface(counter.surface);
  if (const auto known = counterFeatures.find(surface);
      known != counterFeatures.end()) {
    return known->second;
  }
  std::u32string probe = U"三";
  for (char32_t c : surface) {
    probe += ToFullWidth(c);
  }
  std::string feature;
  for (const Morpheme& m : analyze(probe)) {
    if (m.begin == 1 && m.end == probe.size()) feature = m.feature;
  }
  return counterFeatures.emplace(surface, std::move(feature)).first->second;
}

void TextReadingState::SpellNextDigits() {
  if (digits != DigitMode::kAfterHyphen &&
      digits != DigitMode::kAfterTelephoneHyphen) {
    digits = DigitMode::kSpelled;
  }
}

void TextReadingState::StopSpellingDigits() {
  if (digits == DigitMode::kSpelled) digits = DigitMode::kNumbers;
}

void TextReadingState::JoinNextDigits() {
  digits = digits == DigitMode::kAfterTelephoneGroup ||
                   digits == DigitMode::kAfterTelephoneHyphen
               ? DigitMode::kAfterTelephoneHyphen
               : DigitMode::kAfterHyphen;
}

void TextReadingState::MarkCut(std::size_t i, ReadingCut quality) {
  if (!cuts || i == 0 || i >= text.size()) return;
  // A number waits for its counter, a digit group for the next, a month
  // for its day.
  if (pending || digits == DigitMode::kSpelled ||
      digits == DigitMode::kAfterHyphen ||
      digits == DigitMode::kAfterTelephoneHyphen || writer.MonthJustRead()) {
    return;
  }
  const char32_t before = text[i - 1];
  const char32_t after = text[i];
  // A run after digits or letters is analysed as after them (3 から); a
  // w after Japanese text is laughter; a sign's reading looks back (ね〜,
  // a-1 against -1).
  if ((IsAsciiAlnum(before) && after >= 0x80) ||
      (before >= 0x80 && (after == U'w' || after == U'W')) || after == U'~' ||
      after == U'〜' || after == U'-' || after == U'+') {
    return;
  }
  (*cuts)[i] = std::max((*cuts)[i], static_cast<std::uint8_t>(quality));
}

// A cut in the silent rest of a web address after a letter, digit or
// slash leaves the address read as it is whole (its host), and the rest
// may be skipped.
void TextReadingState::MarkSilentText(std::size_t begin, std::size_t end) {
  if (!cuts) return;
  for (std::size_t p = begin + 1; p < end; ++p) {
    const char32_t before = text[p - 1];
    const bool cut = IsAsciiAlnum(before) || before == U'/';
    (*cuts)[p] = kInSilentText | (cut ? kCutInLongUnit : kNoCut);
  }
}

void TextReadingState::MarkCutsInLongUnit(std::size_t begin, std::size_t end,
                                          std::size_t keep) {
  if (!cuts || end - begin < 2 * keep) return;
  for (std::size_t p = begin + keep; p <= end - keep; ++p) {
    (*cuts)[p] =
        std::max((*cuts)[p], static_cast<std::uint8_t>(kCutInLongUnit));
  }
}
