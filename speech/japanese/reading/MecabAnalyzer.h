// Morphemes of a Japanese run from MeCab with the accent dictionary
// naist-jdic (ipadic's parts of speech, with accent nuclei and chain rules).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "speech/japanese/reading/Morpheme.h"

namespace MeCab {
class Model;
class Tagger;
class Lattice;
}  // namespace MeCab

class MecabAnalyzer {
 public:
  // Null with a message in `error` when MeCab or naist-jdic (from the data
  // folder) cannot be loaded. `userDictionary`, when given, is the user's
  // compiled dictionary, loaded after our own.
  static std::unique_ptr<MecabAnalyzer> Create(
      std::string& error, const std::filesystem::path& userDictionary = {});
  ~MecabAnalyzer();
  MecabAnalyzer(const MecabAnalyzer&) = delete;
  MecabAnalyzer& operator=(const MecabAnalyzer&) = delete;

  // The morphemes of `run` with their pronunciations (feature field 8) and
  // the dictionary's whole feature string. A
  // word unknown to the dictionary is read kanji by kanji, as MeCab reads
  // each kanji on its own or else as KANJIDIC does; a kanji neither knows
  // is left out.
  std::vector<Morpheme> Analyze(std::u32string_view run);

  // The cheapest entry spelled exactly `surface` (UTF-8, in the
  // dictionary's spelling): its cost, context ids and features.
  struct Entry {
    int cost = 0;
    int leftId = 0;
    int rightId = 0;
    std::string feature;
  };
  std::optional<Entry> CheapestEntry(std::string_view surface);

  // True when one of the entries spelled exactly `surface` has features
  // with `featurePart` in them.
  bool HasEntry(std::string_view surface, std::string_view featurePart);

  // The word cost at which a word spelled `surface` (UTF-8, in the
  // dictionary's spelling) with the context ids `leftId` and `rightId`
  // costs as much as MeCab's best reading of `surface` alone; a cheaper
  // such word is preferred to that reading. Nothing when MeCab fails.
  std::optional<int> CostToMatch(std::string_view surface, int leftId,
                                 int rightId);

  // The loaded dictionaries, for other lookups in them.
  MeCab::Model& Model() { return *model_; }

 private:
  MecabAnalyzer(std::unique_ptr<MeCab::Model> model,
                std::unique_ptr<MeCab::Tagger> tagger,
                std::unique_ptr<MeCab::Lattice> lattice,
                std::unique_ptr<MeCab::Lattice> single);
  // The pronunciation of one kanji standing alone, else its reading in
  // KANJIDIC, or empty.
  std::u32string ReadSingleKanji(char32_t kanji);

  std::unique_ptr<MeCab::Model> model_;
  std::unique_ptr<MeCab::Tagger> tagger_;
  std::unique_ptr<MeCab::Lattice> lattice_;
  std::unique_ptr<MeCab::Lattice> single_;  // for ReadSingleKanji
  std::unordered_map<char32_t, std::u32string> singleKanji_;
  // Loaded when a kanji is first missing from MeCab's dictionary.
  std::optional<std::unordered_map<char32_t, std::u32string>> kanjidic_;
};
