// A command button that the program draws itself, by the button plan:
// frame, black (or, held down, nearly black) fill, white centred caption.
#pragma once

#include <QAbstractButton>

class DrawnButton final : public QAbstractButton {
  Q_OBJECT

 public:
  DrawnButton(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
