// Rewriting a text through the substitution table before it is spoken.
#pragma once

#include <string>
#include <string_view>

#include "substitution/SubstitutionTable.h"

// Rewrites `text` (up to its first NUL) by `table` with the one-turn-per-
// entry scan: at each position every entry, in table order, gets one turn;
// a full match appends the replacement and skips the pattern, a unit that
// merely occurs in the pattern is copied, and a position no entry moved is
// copied at the end of the pass. Returns a new text.
//
// What the scan needs from the table is built once and reused while later
// calls bring a table with the same patterns and replacements; its memory
// is bounded to a small multiple of the table's own. Throws std::bad_alloc
// when memory runs out.
std::u16string ApplySubstitutions(std::u16string_view text,
                                  const SubstitutionTable& table);
// The same, by g_substitutionTable.
std::u16string ApplySubstitutions(std::u16string_view text);

// Builds now what ApplySubstitutions keeps for `table`, so that the first
// rewriting does not wait for it. Throws std::bad_alloc as it does.
void PrepareSubstitutions(const SubstitutionTable& table);
