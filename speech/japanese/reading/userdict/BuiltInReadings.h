// What the user's words are set against, from the built-in dictionaries
// (naist-jdic and ours) loaded in an analyser without the user's words.
#pragma once

#include "speech/japanese/reading/userdict/UserDictionaryCompiler.h"

class MecabAnalyzer;

// Lookups in `builtIn`, which must outlive them.
BuiltInReadings ReadingsOf(MecabAnalyzer& builtIn);

// The accent the engine gives a katakana reading said as one word: where
// the pitch first falls in the accent phrases that Open JTalk's rules make
// of the built-in dictionaries' words for it (ヤマダハナコ: ヤ[マダ#ハ]ナコ,
// 4); 0 when it does not fall.
int EngineAccent(MecabAnalyzer& builtIn, std::string_view reading);
