// The user's words as the CSV lines of a MeCab user dictionary of
// naist-jdic, for libmecab's own dictionary compiler
// (DictionaryCompilerProcess.h).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/userdict/UserWord.h"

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

// The built-in dictionaries' cheapest entry of a surface.
struct BuiltInEntry {
  int cost = 0;
  ContextIds ids;
  std::string partOfSpeech;  // naist-jdic's first four feature fields
};

// What the word costs are set against, in the built-in dictionaries, for a
// surface in the dictionary's own spelling.
struct BuiltInReadings {
  // Its cheapest entry, or nothing.
  std::function<std::optional<BuiltInEntry>(std::string_view surface)> entry;
  // The word cost at which a word of it with `ids` costs as much as the
  // best reading of it (MecabAnalyzer::CostToMatch), or nothing.
  std::function<std::optional<int>(std::string_view surface, ContextIds ids)>
      costToMatch;
  // For a word whose accent is left to the engine (*): the accent the
  // engine gives its katakana `reading`, or nothing.
  std::function<std::optional<int>(std::string_view reading)> engineAccent;
};

// The word's surface as the dictionary stores it: folded as the reading
// step folds text, and a Latin word in full-width letters, as naist-jdic
// keeps them (ｉＰｈｏｎｅ).
std::string DictionarySurface(const UserWord& word);

// naist-jdic's CSV lines for `words`: each with the context ids of its part
// of speech in `ids` (those it lacks left for the compiler to give), or,
// given none, with the part of speech and ids of the built-in noun of the
// same surface, so that it meets the words around it as that one does.
// The cost: at the default priority a little cheaper than the built-in
// dictionaries' reading of the surface (one entry or several words), so
// that the user's word wins; each step of priority moves it by a thousand
// (0: the built-in reading wins, 10: the user's word is preferred even where
// the text around it would split it otherwise).
std::string MecabSourceLines(
    const std::vector<UserWord>& words,
    const std::map<std::string, ContextIds, std::less<>>& ids,
    const BuiltInReadings& builtIn);
