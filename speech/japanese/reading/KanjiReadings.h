// Readings of single kanji from KANJIDIC (Debian package kanjidic), for
// kanji that MeCab's dictionary cannot read: better a kanji's own reading
// than silence.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Where Debian's kanjidic package installs the file (EUC-JP, one kanji a
// line).
constexpr const char* kKanjidicPath = "/usr/share/edict/kanjidic";

struct KanjiReading {
  char32_t kanji = 0;
  std::u32string reading;  // katakana
};

// The kanji of one KANJIDIC line and its first on reading, else its first
// kun reading without okurigana, in katakana. Null for comments and lines
// without a reading.
std::optional<KanjiReading> ParseKanjidicLine(std::string_view line);

// Every reading in the KANJIDIC file at `path`; empty when it cannot be
// read or is no regular file of a sane size.
std::unordered_map<char32_t, std::u32string> LoadKanjidic(const char* path);
