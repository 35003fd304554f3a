// The user's dictionary file: plain UTF-8 text, a word a line
//   surface,reading,accent[,part of speech[,priority]]
// (ユーザー辞書,ユーザージショ,4 or Talvoro,タルヴォロ,2,固有名詞,7), with
// lines starting with # as comments and blank lines allowed. Spaces around
// the fields are ignored; the accent is a number or * (left to the engine).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/userdict/UserWord.h"

struct UserDictionaryProblem {
  std::size_t line = 0;  // from 1; 0 for the whole file
  std::string message;
};

struct UserDictionaryContents {
  std::vector<UserWord> words;                  // the good lines, in file order
  std::vector<std::size_t> lines;               // each word's line
  std::vector<UserDictionaryProblem> problems;  // the bad lines
};

// Every good line of `text`; each bad one is left out with its problem. A
// surface given again on a later line replaces the earlier one (reported).
UserDictionaryContents ParseUserDictionary(std::string_view text);

// The word as a line of the file, without the line break.
std::string FormatUserWord(const UserWord& word);

// `text` with `word` in it: in place of the lines of the same surface, or
// at the end. Comments and other lines stay as they are. `replaced` says
// whether the word was there.
std::string AddUserWord(std::string_view text, const UserWord& word,
                        bool& replaced);

// `text` without the lines whose surface is `surface`; `removed` counts
// them.
std::string RemoveUserWord(std::string_view text, std::string_view surface,
                           std::size_t& removed);

// "FILE:LINE: message" (or "FILE: message" for the whole file).
std::string DescribeProblem(const std::filesystem::path& file,
                            const UserDictionaryProblem& problem);

// The whole file; false with `error` set when it cannot be read. A missing
// file reads as empty with `missing` set.
bool ReadUserDictionaryFile(const std::filesystem::path& file,
                            std::string& text, bool& missing,
                            std::string& error);

// Replaces the file with `text` at once (a new file renamed over it), making
// its folder when needed.
bool WriteUserDictionaryFile(const std::filesystem::path& file,
                             std::string_view text, std::string& error);
