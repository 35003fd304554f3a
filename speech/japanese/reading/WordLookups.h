// What the reading step looks words up in besides the morpheme analyser:
// the sources for Latin words and the emoji names. Without them Latin words
// are spelled and emoji are not read.
#pragma once

#include "speech/japanese/reading/loanwords/LatinWords.h"

class EmojiNames;

struct WordLookups {
  LatinWordSources latin;
  const EmojiNames* emoji = nullptr;
};
