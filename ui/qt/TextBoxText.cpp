/*
 * Prepares TextBox text for the document in two passes. The first drops the CR of each CR LF; the
 * second walks the lines, splits those over the limit and notes where each continuation starts,
 * counted in the output with its added separators.
 */
#include "ui/qt/TextBoxText.h"

#include "common/CharacterClasses.h"

namespace {

// The characters that end a block of the document.
bool EndsBlock(char16_t unit) {
  return unit == u'\n' || unit == u'\r' || unit == u'\u2029';
}

// Places after which a line reads well cut.
bool GoodCutAfter(char16_t unit) {
  switch (unit) {
    case u'。':
    case u'、':
    case u'！':
    case u'？':
    case u'．':
    case u'，':
    case u'.':
    case u',':
    case u'!':
    case u'?':
    case u' ':
    case u'\u3000':
      return true;
    default:
      return false;
  }
}

// Where to cut the piece [begin, begin + limit) of a longer line.
std::size_t CutPoint(std::u16string_view text, std::size_t begin,
                     std::size_t limit) {
  const std::size_t end = begin + limit;
  // With begin 0 and limit 10, the cuts 10 down to 6 are tried, so a piece is more than half full.
  for (std::size_t cut = end; cut > begin + limit / 2; --cut) {
    if (GoodCutAfter(text[cut - 1])) return cut;
  }
  // One unit back keeps a surrogate pair whole; at limit 1 that would leave an empty piece and the
  // caller's loop would not advance.
  return IsHighSurrogate(text[end - 1]) && limit > 1 ? end - 1 : end;
}

std::u16string DocumentTextFromTextBoxText(std::u16string_view text) {
  std::u16string document;
  document.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      continue;  // the LF that follows makes the break
    }
    document.push_back(text[i]);
  }
  return document;
}

}  // namespace

DocumentBlocks DocumentBlocksFromTextBoxText(std::u16string_view text,
                                             std::size_t maxBlockUnits) {
  const std::u16string document = DocumentTextFromTextBoxText(text);
  const std::u16string_view lines(document);
  DocumentBlocks blocks;
  blocks.text.reserve(document.size() + document.size() / maxBlockUnits);
  std::size_t lineStart = 0;
  // Runs one past the end, so that a last line without a break is written too.
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    if (i < lines.size() && !EndsBlock(lines[i])) continue;
    std::size_t begin = lineStart;
    while (i - begin > maxBlockUnits) {
      const std::size_t cut = CutPoint(lines, begin, maxBlockUnits);
      blocks.text.append(lines.substr(begin, cut - begin));
      blocks.text.push_back(u'\u2029');
      // Taken after the separator: 12 letters at limit 10 give a continuation at 11.
      blocks.continuations.push_back(blocks.text.size());
      begin = cut;
    }
    blocks.text.append(lines.substr(begin, i - begin));
    if (i < lines.size()) blocks.text.push_back(lines[i]);
    lineStart = i + 1;
  }
  return blocks;
}
