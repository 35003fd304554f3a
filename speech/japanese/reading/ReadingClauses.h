// Walks a text clause by clause for the reading step, looking only a short
// window ahead, so that a text of any length starts at once and its clauses
// are never all held at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Where the reading may cut a text (JapaneseReader::ReadingCuts).
using ReadingCutsOf =
    std::function<std::vector<std::uint8_t>(std::u16string_view text)>;

// The longest clause the walks below give, in UTF-16 units, unless told.
inline constexpr std::size_t kClauseUnits = 160;

// Calls `visit` with each clause of `text` in order, as SplitForReading
// cuts it at the places `cutsOf` gives, into clauses of at most `maxUnits`;
// stops early, returning false, when `visit` returns false. The silent rest
// of a web address longer than a clause (its path and query) is skipped.
bool ForEachReadingClause(
    std::u16string_view text, const ReadingCutsOf& cutsOf,
    const std::function<bool(std::u16string_view clause)>& visit,
    std::size_t maxUnits = kClauseUnits);

// As ForEachReadingClause, but a first clause longer than `firstUnits` is
// cut once more, as SplitForReading cuts (at a phrase boundary where there
// is one), so that its sound need not wait for the whole sentence.
// `continues` is true for a piece whose sentence goes on in the next. That
// cut too falls only where `cutsOf` allows.
bool ForEachSpokenClause(std::u16string_view text, const ReadingCutsOf& cutsOf,
                         std::size_t firstUnits,
                         const std::function<bool(std::u16string_view clause,
                                                  bool continues)>& visit);

// How a clause, as the walks above give it, ends: what the pause after it
// stands for. Inside a paragraph a sentence ends at 。！？ or at a line
// break; a paragraph ends at a blank line, or at a line break after a
// sentence mark. A long sentence cut at a clause mark (、,) ends there;
// any other cut ends nothing.
enum class ClauseEnd { kNothing, kClauseMark, kSentence, kParagraph };
ClauseEnd EndOfClause(std::u16string_view clause);
