/*
 * Turns the user's words into CSV lines for MeCab's dictionary compiler. MecabSourceLines takes
 * each word through its stored surface, its part of speech and context ids, its cost and its
 * accent, in that order, because the cost look-up needs the ids settled before it. LoadContextIds
 * supplies the ids beforehand, and the optional callbacks in BuiltInReadings supply what the
 * built-in dictionaries say.
 */
#include "speech/japanese/reading/userdict/UserDictionaryCompiler.h"

#include <utf8.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/CharacterClasses.h"

namespace {

// The cost of our own dictionaries' words (loanwords.dic, corrections).
constexpr int kWordCost = 5000;
// Also the margin by which a word undercuts the built-in reading.
constexpr int kPriorityStep = 1000;
// MeCab keeps a cost in 16 bits.
constexpr int kCheapest = -32000;
constexpr int kDearest = 32000;

std::string FullWidth(std::u32string_view key) {
  std::string utf8;
  for (char32_t c : key) {
    utf8::unchecked::append(ToFullWidth(c), std::back_inserter(utf8));
  }
  return utf8;
}

}  // namespace

std::string DictionarySurface(const UserWord& word) {
  const std::u32string key = SurfaceKey(word.surface);
  if (IsLatinSurface(key)) return FullWidth(key);
  std::string utf8;
  utf8::unchecked::utf32to8(key.begin(), key.end(), std::back_inserter(utf8));
  return utf8;
}

std::map<std::string, ContextIds, std::less<>> LoadContextIds(
    const std::filesystem::path& systemFolder) {
  std::map<std::string, ContextIds, std::less<>> ids;
  // The two files fill the two halves of the same map entry. A feature found in only one of them
  // keeps -1 for the other half.
  for (const bool left : {true, false}) {
    // Lines of "ID FEATURES"; ours end in three empty fields.
    std::ifstream in(systemFolder / (left ? "left-id.def" : "right-id.def"));
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t space = line.find(' ');
      if (space == std::string::npos || !line.ends_with(",*,*,*")) continue;
      std::string features = line.substr(space + 1);
      // Drops the 6 characters of ",*,*,*", which leaves the key that MecabSourceLines looks up.
      features.resize(features.size() - 6);
      ContextIds& entry = ids[features];
      (left ? entry.left : entry.right) = std::atoi(line.c_str());
    }
  }
  return ids;
}

std::string MecabSourceLines(
    const std::vector<UserWord>& words,
    const std::map<std::string, ContextIds, std::less<>>& ids,
    const BuiltInReadings& builtIn) {
  std::string lines;
  for (const UserWord& word : words) {
    const std::string surface = DictionarySurface(word);
    std::string pos(PartOfSpeechFeatures(
        word.partOfSpeech.empty() ? "固有名詞" : word.partOfSpeech));
    const auto found = ids.find(pos);
    ContextIds context = found != ids.end() ? found->second : ContextIds{};
    int base = kWordCost;
    const std::optional<BuiltInEntry> entry =
        builtIn.entry ? builtIn.entry(surface) : std::nullopt;
    // Only a word without a part of speech of its own takes over the built-in noun's; a part of
    // speech that the user gave stays.
    if (word.partOfSpeech.empty() && entry &&
        entry->partOfSpeech.starts_with("名詞,")) {
      pos = entry->partOfSpeech;
      context = entry->ids;
      base = std::min(base, entry->cost - kPriorityStep);
    }
    // A match cost depends on the neighbours' connection to these ids, so it is not asked for
    // while either is unknown.
    if (builtIn.costToMatch && context.left >= 0 && context.right >= 0) {
      if (const std::optional<int> match =
              builtIn.costToMatch(surface, context)) {
        base = std::min(base, *match - kPriorityStep);
      }
    }
    // With a match at 4200 and no cheaper entry, the base is min(5000, 3200) = 3200; a priority
    // two above the default makes it 1200.
    const int cost =
        std::clamp(base + (kDefaultPriority - word.priority) * kPriorityStep,
                   kCheapest, kDearest);
    // An unknown id becomes an empty field, not -1, for the compiler to fill.
    const auto id = [](int value) {
      return value >= 0 ? std::to_string(value) : std::string();
    };
    int accent = word.accent;
    if (accent == kEngineAccent) {
      const std::optional<int> engine = builtIn.engineAccent
                                            ? builtIn.engineAccent(word.reading)
                                            : std::nullopt;
      // Keeps the accent within the word's morae; no answer from the engine counts as 0, no fall.
      accent = std::clamp(engine.value_or(0), 0, ReadingMorae(word.reading));
    }
    // surface,left,right,cost,pos×4,conjugation×2,base,reading,
    // pronunciation,accent/morae,chain rule
    lines += surface + ',' + id(context.left) + ',' + id(context.right) + ',' +
             std::to_string(cost) + ',' + pos + ",*,*," + surface + ',' +
             word.reading + ',' + word.reading + ',' + std::to_string(accent) +
             '/' + std::to_string(ReadingMorae(word.reading)) + ",C1\n";
  }
  return lines;
}
