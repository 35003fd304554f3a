#include "speech/japanese/reading/ReadingClauses.h"

#include <algorithm>

#include "speech/japanese/reading/JapaneseReading.h"
#include "speech/japanese/reading/text/TextReading.h"

namespace {

// Units of text read for their cuts at a time: many clauses, a tiny part
// of a long text.
std::size_t WindowUnits(std::size_t maxUnits) {
  return std::max<std::size_t>(2048, 8 * maxUnits);
}

// Near the end of a window the reading does not yet see how a unit that
// runs on past it ends: the clauses that end there are cut again with what
// follows.
std::size_t EdgeUnits(std::size_t maxUnits) {
  return std::max<std::size_t>(512, maxUnits);
}

bool IsSentenceMark(char16_t c) {
  return c == u'。' || c == u'！' || c == u'？' || c == u'!' || c == u'?' ||
         c == u'．' || c == u'｡';
}

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\u2028';
}

bool IsClauseMark(char16_t c) {
  return c == u'、' || c == u',' || c == u'，' || c == u'､';
}

// What may follow a sentence's last word in its clause.
bool IsTail(char16_t c) {
  static constexpr std::u16string_view kTail =
      u" \t\u3000\u00A0」』）)】〕〉》］]\"'”’\u2029";
  return IsSentenceMark(c) || IsLineBreak(c) || kTail.find(c) != kTail.npos;
}
// ForEachReadingClause, `visit` given with each clause the cuts its window
// had at the clause's places (clause.size() + 1 of them), so that the
// clause need not be read for them again.
bool WalkClauses(std::u16string_view text, const ReadingCutsOf& cutsOf,
                 const std::function<bool(std::u16string_view clause,
                                          const std::uint8_t* cuts)>& visit,
                 std::size_t maxUnits) {
  const std::size_t windowUnits = WindowUnits(maxUnits);
  const std::size_t edgeUnits = EdgeUnits(maxUnits);
  std::size_t position = 0;
  while (position < text.size()) {
    const std::u16string_view window = text.substr(position, windowUnits);
    const bool lastWindow = position + window.size() >= text.size();
    const std::vector<std::uint8_t> cuts = cutsOf(window);
    const std::vector<std::u16string_view> clauses =
        SplitForReading(window, maxUnits, &cuts);
    std::size_t used = 0;  // units of the window visited or skipped
    for (std::u16string_view clause : clauses) {
      const std::size_t end = used + clause.size();
      if (!lastWindow && used > 0 && end + edgeUnits > window.size()) break;
      if (!visit(clause, cuts.data() + used)) return false;
      used = end;
      if (used < window.size() && (cuts[used] & kInSilentText)) {
        // Cut inside the silent rest of an address longer than a clause:
        // the rest is skipped, and what follows cut anew.
        while (used < window.size() && (cuts[used] & kInSilentText)) ++used;
        break;
      }
    }
    position += used;
  }
  return true;
}

}  // namespace

bool ForEachReadingClause(
    std::u16string_view text, const ReadingCutsOf& cutsOf,
    const std::function<bool(std::u16string_view clause)>& visit,
    std::size_t maxUnits) {
  return WalkClauses(
      text, cutsOf,
      [&](std::u16string_view clause, const std::uint8_t*) {
        return visit(clause);
      },
      maxUnits);
}

bool ForEachSpokenClause(std::u16string_view text, const ReadingCutsOf& cutsOf,
                         std::size_t firstUnits,
                         const std::function<bool(std::u16string_view clause,
                                                  bool continues)>& visit) {
  bool first = true;
  return WalkClauses(
      text, cutsOf,
      [&](std::u16string_view clause, const std::uint8_t* windowCuts) {
        const bool cut = first && clause.size() > firstUnits;
        first = false;
        if (!cut) return visit(clause, false);
        const std::vector<std::uint8_t> cuts(windowCuts,
                                             windowCuts + clause.size() + 1);
        const std::u16string_view opening =
            SplitForReading(clause, firstUnits, &cuts).front();
        if (opening.size() == clause.size()) return visit(clause, false);
        return visit(opening, true) &&
               visit(clause.substr(opening.size()), false);
      },
      kClauseUnits);
}

ClauseEnd EndOfClause(std::u16string_view clause) {
  std::size_t tail = clause.size();
  while (tail > 0 && IsTail(clause[tail - 1])) --tail;
  int lineBreaks = 0;
  bool marked = false;  // a sentence mark before the first line break
  for (std::size_t i = tail; i < clause.size(); ++i) {
    const char16_t c = clause[i];
    if (c == u'\u2029') return ClauseEnd::kParagraph;
    if (IsSentenceMark(c) && lineBreaks == 0) marked = true;
    // CR LF is one line break.
    if (IsLineBreak(c) && !(c == u'\n' && i > tail && clause[i - 1] == u'\r'))
      ++lineBreaks;
  }
  if (lineBreaks >= 2 || (lineBreaks == 1 && marked))
    return ClauseEnd::kParagraph;
  if (lineBreaks == 1 || marked) return ClauseEnd::kSentence;
  if (tail > 0 && IsClauseMark(clause[tail - 1])) return ClauseEnd::kClauseMark;
  return ClauseEnd::kNothing;
}
