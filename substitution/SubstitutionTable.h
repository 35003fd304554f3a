// The substitution table: one entry per line of the user's DataFile.ini, in
// file order, and the parser that turns the file's text into entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// One line of the substitution file. Both texts are NUL-terminated within
// their arrays and zero-filled after the text.
struct SubstitutionEntry {
  std::int32_t number = 0;
  char16_t pattern[20] = {};
  char16_t replacement[50] = {};
};

using SubstitutionTable = std::vector<SubstitutionEntry>;

// The program's one table: filled once while the main window is created,
// read-only afterwards, touched by the user-interface thread only.
extern SubstitutionTable g_substitutionTable;

// Appends one entry to `table` for each complete (CR LF ended) line of
// `text` and returns how many it appended.
int ParseSubstitutionText(const char16_t* text, std::size_t length,
                          SubstitutionTable& table);
// The same, appending to g_substitutionTable.
int ParseSubstitutionText(const char16_t* text, std::size_t length);

// Takes a file's bytes as UTF-16LE units (an odd last byte ignored, the text
// cut at the first U+0000) and parses them into `table`.
int ParseSubstitutionBytes(std::string_view bytes, SubstitutionTable& table);
