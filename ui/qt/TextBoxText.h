// The TextBox text as the rest of the system sees it: line breaks as CR LF,
// as a Windows multi-line edit gives them. The Qt document keeps a line
// break as a paragraph or line separator instead, and holds a very long
// line as several blocks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Laying out a block of the document, which happens again at each key
// typed in it and at each resize, costs time in proportion to its length
// (about a second for a million units): a longer line is held as several
// blocks of at most this many units.
constexpr std::size_t kMaxDocumentBlockUnits = 16384;

struct DocumentBlocks {
  // The text for the document: every CR LF, and every LF alone, becomes a
  // line break. A CR alone is passed on as it is, but the document takes it
  // as a line break too (it cannot hold a CR), so it comes back as CR LF.
  // A U+2029 is put in wherever a line longer than the limit is cut.
  std::u16string text;
  // Where each block that continues the line before it starts in `text`.
  std::vector<std::size_t> continuations;
};

// Cuts each line longer than `maxBlockUnits` after the last sentence end,
// comma or space in the last half of the piece, or else at the limit; never
// between the two halves of a surrogate pair.
DocumentBlocks DocumentBlocksFromTextBoxText(
    std::u16string_view text,
    std::size_t maxBlockUnits = kMaxDocumentBlockUnits);
