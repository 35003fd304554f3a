#include "ui/qt/TextBoxEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <limits>

#include "ui/qt/TextBoxText.h"

namespace {

// The user state of a block that continues the line before it; every other
// block keeps Qt's default, -1.
constexpr int kContinuesLine = 1;

bool ContinuesLine(const QTextBlock& block) {
  return block.userState() == kContinuesLine;
}

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()),
                 static_cast<qsizetype>(text.size()));
}

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()),
          static_cast<std::size_t>(text.size())};
}

// Appends a block's text, its line separators (U+2028) as `lineBreak`.
void AppendBlockText(std::u16string& out, std::u16string_view text,
                     std::u16string_view lineBreak) {
  for (const char16_t unit : text) {
    if (unit == u'\u2028') {
      out += lineBreak;
    } else {
      out.push_back(unit);
    }
  }
}

}  // namespace

TextBoxEdit::TextBoxEdit(QWidget* parent) : QPlainTextEdit(parent) {}

std::u16string TextBoxEdit::Text() const {
  return TextBetween(0, std::numeric_limits<int>::max(), u"\r\n");
}

void TextBoxEdit::SetText(std::u16string_view text) {
  const DocumentBlocks blocks = DocumentBlocksFromTextBoxText(text);
  setPlainText(ToQString(blocks.text));
  // Marks set on the block data lay nothing out again.
  QTextDocument* doc = document();
  for (const std::size_t position : blocks.continuations) {
    QTextBlock block = doc->findBlock(static_cast<int>(position));
    if (block.position() == static_cast<int>(position))
      block.setUserState(kContinuesLine);
  }
}

std::u16string TextBoxEdit::TextBetween(int start, int end,
                                        std::u16string_view lineBreak) const {
  std::u16string text;
  for (QTextBlock block = document()->findBlock(start);
       block.isValid() && block.position() < end; block = block.next()) {
    if (block.position() > start && !ContinuesLine(block)) text += lineBreak;
    const QString blockText = block.text();
    const int from = std::max(start - block.position(), 0);
    const int to =
        std::min<qsizetype>(end - block.position(), blockText.size());
    if (to > from) {
      AppendBlockText(
          text,
          View(blockText).substr(static_cast<std::size_t>(from),
                                 static_cast<std::size_t>(to - from)),
          lineBreak);
    }
  }
  return text;
}

void TextBoxEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) return QPlainTextEdit::keyPressEvent(event);
  QTextCursor cursor = textCursor();
  if (event->matches(QKeySequence::InsertParagraphSeparator)) {
    // The new block starts a line; the one before keeps its own mark.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int mark = cursor.block().userState();
    cursor.insertBlock();
    cursor.block().previous().setUserState(mark);
    cursor.block().setUserState(-1);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  // Backspace at the start of a cut's second part, or Delete at the end of
  // its first part, takes the character beyond the cut, as in the text.
  const bool plain = (event->modifiers() & ~Qt::ShiftModifier) == 0;
  if (plain && !cursor.hasSelection()) {
    const QTextBlock block = cursor.block();
    if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() &&
        ContinuesLine(block) && block.position() > 0) {
      cursor.beginEditBlock();
      cursor.deletePreviousChar();  // the cut
      cursor.deletePreviousChar();
      cursor.endEditBlock();
      setTextCursor(cursor);
      return;
    }
    if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() &&
        ContinuesLine(block.next())) {
      cursor.beginEditBlock();
      cursor.deleteChar();  // the cut
      cursor.deleteChar();
      cursor.endEditBlock();
      setTextCursor(cursor);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextBoxEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || source == nullptr || !source->hasText()) return;
  const QString pasted = source->text();
  // A long pasted line is cut into pieces as SetText cuts it.
  const DocumentBlocks blocks = DocumentBlocksFromTextBoxText(View(pasted));
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const int start = cursor.position();
  const int mark = cursor.block().userState();
  cursor.insertText(ToQString(blocks.text));
  // Every block the text brought starts a line of its own, or continues
  // the line before it where it was cut; the block it went into keeps its
  // mark.
  QTextBlock block = document()->findBlock(start);
  block.setUserState(mark);
  auto continuation = blocks.continuations.begin();
  for (block = block.next();
       block.isValid() && block.position() <= cursor.position();
       block = block.next()) {
    const auto offset = static_cast<std::size_t>(block.position() - start);
    while (continuation != blocks.continuations.end() && *continuation < offset)
      ++continuation;
    const bool cut =
        continuation != blocks.continuations.end() && *continuation == offset;
    block.setUserState(cut ? kContinuesLine : -1);
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

QMimeData* TextBoxEdit::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* mime = new QMimeData;
  mime->setText(ToQString(
      TextBetween(cursor.selectionStart(), cursor.selectionEnd(), u"\n")));
  return mime;
}
