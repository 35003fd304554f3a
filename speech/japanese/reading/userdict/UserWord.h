// One word of the user's dictionary and the rules it must keep: a surface
// the reading step can meet as one word, a reading in katakana, an accent
// within the reading's morae, a part of speech and a priority.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The accent written "*": left to the engine, which gives the word the
// accent it gives any noun that no dictionary knows.
inline constexpr int kEngineAccent = -1;
inline constexpr int kDefaultPriority = 5;
inline constexpr int kHighestPriority = 10;

struct UserWord {
  std::string surface;         // UTF-8, as the user wrote it
  std::string reading;         // katakana, UTF-8
  int accent = kEngineAccent;  // 0 heiban, n: the pitch falls after mora n
  std::string partOfSpeech;  // one of UserPartsOfSpeech(); empty: 固有名詞
  int priority = kDefaultPriority;  // 0 (rarely used) to 10 (nearly always)
};

// What is wrong with `word`, or nothing: the message names the field
// ("the reading ヤマダ太郎 is not katakana").
std::optional<std::string> CheckUserWord(const UserWord& word);

// The surface as the reading step meets it in a text (full-width letters
// folded, half-width katakana widened): words with the same key are the
// same word.
std::u32string SurfaceKey(std::string_view surface);

// True when the surface is a Latin word (letters with - . ' between them),
// which the reading step looks up apart from Japanese text.
bool IsLatinSurface(std::u32string_view key);

// The morae of a katakana reading.
int ReadingMorae(std::string_view reading);

// The part of speech as naist-jdic's first four feature fields
// ("名詞,固有名詞,一般,*"), or empty when `name` is none of ours.
std::string_view PartOfSpeechFeatures(std::string_view name);

// The names accepted, for messages: "固有名詞, 名詞, 人名, ...".
std::string UserPartsOfSpeech();
