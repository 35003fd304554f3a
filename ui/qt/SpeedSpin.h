// The up-down arrows beside the SpeedBox: a position from -10 to 10,
// written into the buddy edit as a decimal number whenever it changes. The
// up arrow moves towards 10; holding an arrow repeats it.
#pragma once

#include <QTimer>
#include <QWidget>

#include "speech/SpeechRate.h"

class QLineEdit;

class SpeedSpin final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLower = kSlowestRate;
  static constexpr int kUpper = kFastestRate;

  SpeedSpin(QLineEdit* buddy, QWidget* parent);
  int position() const { return position_; }
  // One step as a click on an arrow makes it: +1 up, -1 down.
  void Step(int delta);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetPosition(int position);

  QLineEdit* buddy_;
  int position_ = 0;
  int heldDelta_ = 0;  // the arrow held down: +1, -1 or 0
  QTimer repeat_;
};
