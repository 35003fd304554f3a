// The TextBox: a plain-text edit that holds a very long line as several
// blocks of its document (see DocumentBlocksFromTextBoxText), so that such
// a text is shown, laid out and edited without the window stalling. A block
// that continues the line before it is marked, and every way the text
// leaves the box (Text, copy, drag) joins it back; typing and pasting keep
// the marks right, and a long line pasted is cut as SetText cuts it.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

class TextBoxEdit final : public QPlainTextEdit {
 public:
  explicit TextBoxEdit(QWidget* parent = nullptr);

  // The whole text, line breaks as CR LF.
  std::u16string Text() const;
  void SetText(std::u16string_view text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // The document text from `start` to `end` with the cut lines joined;
  // line breaks as `lineBreak`.
  std::u16string TextBetween(int start, int end,
                             std::u16string_view lineBreak) const;
};
