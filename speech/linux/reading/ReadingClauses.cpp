#include "speech/linux/reading/ReadingClauses.h"

#include <vector>

#include "speech/linux/reading/JapaneseReading.h"

namespace {
// Units of text split at a time: many clauses, a tiny part of a long text.
constexpr std::size_t kSplitWindow = 4096;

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
}  // namespace

bool ForEachReadingClause(
    std::u16string_view text,
    const std::function<bool(std::u16string_view clause)>& visit) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::u16string_view window = text.substr(position, kSplitWindow);
    const bool lastWindow = position + window.size() >= text.size();
    const std::vector<std::u16string_view> clauses = SplitForReading(window);
    // Unless the window reaches the end of the text, its last clause may be
    // cut short by the window's edge: it is split again with what follows.
    std::size_t usable = clauses.size();
    std::size_t next = position + window.size();
    if (!lastWindow && clauses.size() > 1) {
      --usable;
      next = static_cast<std::size_t>(clauses.back().data() - text.data());
    }
    for (std::size_t i = 0; i < usable; ++i) {
      if (!visit(clauses[i])) return false;
    }
    position = next;
  }
  return true;
}

bool ForEachSpokenClause(std::u16string_view text, std::size_t firstUnits,
                         const std::function<bool(std::u16string_view clause,
                                                  bool continues)>& visit) {
  bool first = true;
  return ForEachReadingClause(text, [&](std::u16string_view clause) {
    const bool cut = first && clause.size() > firstUnits;
    first = false;
    if (!cut) return visit(clause, false);
    const std::u16string_view opening =
        SplitForReading(clause, firstUnits).front();
    return visit(opening, true) && visit(clause.substr(opening.size()), false);
  });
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
