// Walks a text clause by clause for the reading step, looking only a short
// window ahead, so that a text of any length starts at once and its clauses
// are never all held at the same time.
#pragma once

#include <functional>
#include <string_view>

// Calls `visit` with each clause of `text` in order, as SplitForReading
// cuts it; stops early, returning false, when `visit` returns false.
bool ForEachReadingClause(
    std::u16string_view text,
    const std::function<bool(std::u16string_view clause)>& visit);

// As ForEachReadingClause, but a first clause longer than `firstUnits` is
// cut once more, as SplitForReading cuts (at a phrase boundary where there
// is one), so that its sound need not wait for the whole sentence.
// `continues` is true for a piece whose sentence goes on in the next.
bool ForEachSpokenClause(std::u16string_view text, std::size_t firstUnits,
                         const std::function<bool(std::u16string_view clause,
                                                  bool continues)>& visit);

// How a clause, as the walks above give it, ends: what the pause after it
// stands for. Inside a paragraph a sentence ends at 。！？ or at a line
// break; a paragraph ends at a blank line, or at a line break after a
// sentence mark. A long sentence cut at a clause mark (、,) ends there;
// any other cut ends nothing.
enum class ClauseEnd { kNothing, kClauseMark, kSentence, kParagraph };
ClauseEnd EndOfClause(std::u16string_view clause);
