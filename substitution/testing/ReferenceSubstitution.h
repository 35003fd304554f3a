// The rewriting rule written literally, one pass per position with every
// entry taking its turn: the reference that the shipped ApplySubstitutions
// is checked against. Slow on purpose; do not ship it.
#pragma once

#include <cstddef>
#include <string>

#include "substitution/SubstitutionTable.h"

enum class EntryTestOutcome { FullMatch, PartialMatch, NoMatch };

// The entry test at position p of the NUL-terminated text t: one walk over
// the pattern with a text cursor that moves on each equal unit.
inline EntryTestOutcome ReferenceEntryTest(const char16_t* t, std::size_t p,
                                           const char16_t* pattern) {
  std::size_t length = 0;
  while (pattern[length] != u'\0') ++length;
  std::size_t cursor = p;
  std::size_t count = 0;
  for (std::size_t j = 0; j < length; ++j) {
    if (pattern[j] == t[cursor]) {
      ++cursor;
      ++count;
    }
  }
  if (count == 0) return EntryTestOutcome::NoMatch;
  if (count == length) return EntryTestOutcome::FullMatch;
  return EntryTestOutcome::PartialMatch;
}

inline std::u16string ReferenceApplySubstitutions(
    const char16_t* t, const SubstitutionTable& table) {
  std::size_t n = 0;
  while (t[n] != u'\0') ++n;
  std::u16string output;
  std::size_t p = 0;
  while (p < n) {
    for (const SubstitutionEntry& entry : table) {
      switch (ReferenceEntryTest(t, p, entry.pattern)) {
        case EntryTestOutcome::FullMatch:
          for (const char16_t* r = entry.replacement; *r != u'\0'; ++r) {
            output.push_back(*r);
          }
          p += std::u16string_view(entry.pattern).size();
          break;
        case EntryTestOutcome::PartialMatch:
          output.push_back(t[p]);
          ++p;
          break;
        case EntryTestOutcome::NoMatch:
          break;
      }
    }
    if (p < n) {
      output.push_back(t[p]);
      ++p;
    }
  }
  return output;
}
