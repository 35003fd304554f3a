// Words from other programs' dictionaries, for the user's own:
// - our own file form (UserDictionaryFile.h);
// - VOICEVOX's exported user dictionary, the JSON its engine's /user_dict
//   gives (an object of words by id, or a list of words; each with
//   surface, pronunciation, accent_type and priority);
// - an IME's user dictionary as text: reading TAB word TAB part of speech,
//   as Japanese IMEs export it (UTF-8 or UTF-16 with its byte order mark),
//   the accent left to the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/japanese/reading/userdict/UserDictionaryFile.h"

struct ImportedWords {
  std::string format;           // "Talvoro CSV", "VOICEVOX JSON" or "IME text"
  std::vector<UserWord> words;  // each passes CheckUserWord
  std::vector<UserDictionaryProblem> problems;  // what was left out, why
};

// The words of a file's contents, whatever its form; false with `error`
// when it is none of them (JSON that does not parse, text that is not
// Unicode).
bool ImportUserWords(std::string_view contents, ImportedWords& imported,
                     std::string& error);
