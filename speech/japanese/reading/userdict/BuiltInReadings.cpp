/*
 * Answers questions about the built-in dictionaries through an analyser that the caller keeps
 * alive. ReadingsOf wraps that analyser in three callbacks, which hold it by reference and do no
 * work until they are called. EngineAccent, behind the last of them, analyses a reading into
 * words, has accent phrases built from their lines, and counts morae up to the first fall.
 */
#include "speech/japanese/reading/userdict/BuiltInReadings.h"

#include <utf8.h>

#include <iterator>

#include "speech/japanese/reading/MecabAnalyzer.h"
#include "speech/japanese/reading/SpokenWords.h"
#include "speech/japanese/reading/openjtalk/NjdAccent.h"
#include "speech/japanese/reading/openjtalk/NjdWordLines.h"

BuiltInReadings ReadingsOf(MecabAnalyzer& builtIn) {
  BuiltInReadings readings;
  readings.entry =
      [&builtIn](std::string_view surface) -> std::optional<BuiltInEntry> {
    const std::optional<MecabAnalyzer::Entry> entry =
        builtIn.CheapestEntry(surface);
    if (!entry) return std::nullopt;
    // The part of speech: the first four fields.
    std::size_t end = 0;
    // Each turn moves `end` to the next comma, so after four it stands behind the fourth field:
    // "a,b,c,d,e" gives "a,b,c,d". With fewer commas it becomes npos, which ends the loop and
    // keeps the whole feature text.
    for (int field = 0; field < 4 && end != std::string::npos; ++field) {
      end = entry->feature.find(',', field == 0 ? 0 : end + 1);
    }
    return BuiltInEntry{entry->cost,
                        {entry->leftId, entry->rightId},
                        entry->feature.substr(0, end)};
  };
  readings.costToMatch = [&builtIn](std::string_view surface, ContextIds ids) {
    return builtIn.CostToMatch(surface, ids.left, ids.right);
  };
  readings.engineAccent =
      [&builtIn](std::string_view reading) -> std::optional<int> {
    return EngineAccent(builtIn, reading);
  };
  return readings;
}

int EngineAccent(MecabAnalyzer& builtIn, std::string_view reading) {
  // The conversion below is unchecked and relies on this test.
  if (!utf8::is_valid(reading.begin(), reading.end())) return 0;
  std::u32string kana;
  utf8::unchecked::utf8to32(reading.begin(), reading.end(),
                            std::back_inserter(kana));
  std::vector<NjdWordLine> lines;
  for (const Morpheme& morpheme : builtIn.Analyze(kana)) {
    SpokenWord word;
    word.kana = morpheme.pronunciation.empty()
                    ? kana.substr(morpheme.begin, morpheme.end - morpheme.begin)
                    : morpheme.pronunciation;
    word.role =
        morpheme.feature.empty() ? WordRole::Noun : WordRole::Dictionary;
    word.feature = morpheme.feature;
    word.surface = kana.substr(morpheme.begin, morpheme.end - morpheme.begin);
    for (std::string& line : NjdLinesFor(word))
      lines.push_back(std::move(line));
  }
  // A nucleus counts from the start of its own phrase, hence the sum: a flat phrase of 3 morae
  // followed by one with nucleus 1 gives 4.
  int before = 0;  // morae of the phrases before
  for (const AccentPhrase& phrase : AccentPhrasesFromWords(lines, false)) {
    if (phrase.nucleus > 0) return before + phrase.nucleus;
    before += static_cast<int>(PhraseMorae(phrase).size());
  }
  return 0;
}
