// The user's words as a MeCab user dictionary of naist-jdic, compiled with
// libmecab's own dictionary compiler (mecab_dict_index, what
// mecab-dict-index runs).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/linux/reading/userdict/UserWord.h"

// naist-jdic's context ids (left-id.def, right-id.def) of a part of
// speech; -1 when unknown, for the compiler to find.
struct ContextIds {
  int left = -1;
  int right = -1;
};

// The context ids of our parts of speech in the system dictionary's
// `systemFolder`, by PartOfSpeechFeatures(); empty when its files are
// missing.
std::map<std::string, ContextIds, std::less<>> LoadContextIds(
    const std::filesystem::path& systemFolder);

// The word cost at which a word of `surface` (in the dictionary's own
// spelling) with `ids` costs as much as the built-in dictionaries' best
// reading of it (MecabAnalyzer::CostToMatch), or nothing.
using BuiltInCost =
    std::function<std::optional<int>(std::string_view surface, ContextIds)>;

// The word's surface as the dictionary stores it: folded as the reading
// step folds text, and a Latin word in full-width letters, as naist-jdic
// keeps them (ｉＰｈｏｎｅ).
std::string DictionarySurface(const UserWord& word);

// The word's MeCab cost. At the default priority it is a little cheaper
// than the built-in dictionaries' reading of the same surface (one entry or
// several words), so that the user's word wins; each step of priority
// moves it by a thousand (0: the built-in reading wins, 10: the user's word
// is preferred even where the text around it would split it otherwise).
int UserWordCost(const UserWord& word, ContextIds ids,
                 const BuiltInCost& builtInCost);

// naist-jdic's CSV lines for `words`, with the context ids of `ids` (those
// it lacks left for the compiler to give from the part of speech).
std::string MecabSourceLines(
    const std::vector<UserWord>& words,
    const std::map<std::string, ContextIds, std::less<>>& ids,
    const BuiltInCost& builtInCost);

// Compiles the CSV file `source` into `output` against the system
// dictionary in `systemFolder` (its dicrc and .def files). The compiler
// prints its progress and ends its process on an error, so it runs in a
// child process; false with `error` when it fails.
bool CompileMecabDictionary(const std::filesystem::path& systemFolder,
                            const std::filesystem::path& source,
                            const std::filesystem::path& output,
                            std::string& error);
