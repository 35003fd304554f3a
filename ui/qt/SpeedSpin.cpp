/*
 * Draws two stacked arrows and turns presses on them into steps of a bounded number. A press and
 * the repeat timer both go through Step, which starts from the buddy's text when that is valid;
 * SetPosition then stores the result and writes it back. heldDelta_ ties mouse, timer and painting
 * together: it is the step being repeated and selects the half drawn as held.
 */
#include "ui/qt/SpeedSpin.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

// The buddy's text as a position: a whole decimal number in range, or
// nothing (then the spin keeps its own).
bool BuddyPosition(const QString& text, int& position) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok || value < SpeedSpin::kLower || value > SpeedSpin::kUpper) {
    return false;
  }
  position = value;
  return true;
}

}  // namespace

SpeedSpin::SpeedSpin(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent), buddy_(buddy) {
  buddy_->setText(QString::number(position_));
  repeat_.setSingleShot(false);
  connect(&repeat_, &QTimer::timeout, this, [this] {
    // Only the first tick waits kFirstRepeatMs; the ones after it come at this shorter interval.
    repeat_.setInterval(kRepeatMs);
    Step(heldDelta_);
  });
}

void SpeedSpin::Step(int delta) {
  // As a spin that sets its buddy's number, read the buddy first: a number
  // typed into it is where the step starts from.
  int start = position_;
  // Taken over without rewriting the text: with 10 typed, a step of +1 gives 11, clamped back to
  // 10, and SetPosition then leaves the edit alone.
  if (BuddyPosition(buddy_->text(), start)) position_ = start;
  SetPosition(std::clamp(position_ + delta, kLower, kUpper));
}

void SpeedSpin::SetPosition(int position) {
  if (position == position_) return;
  position_ = position;
  buddy_->setText(QString::number(position_));
}

void SpeedSpin::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  heldDelta_ = event->position().y() < height() / 2.0 ? +1 : -1;
  Step(heldDelta_);
  // Also puts back the long first delay, which an earlier hold may have shortened.
  repeat_.start(kFirstRepeatMs);
  update();
}

void SpeedSpin::mouseReleaseEvent(QMouseEvent*) {
  heldDelta_ = 0;
  repeat_.stop();
  update();
}

void SpeedSpin::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  const int half = h / 2;
  const QColor frame(0x80, 0x80, 0x80);
  const QColor held(0x0A, 0x0A, 0x0A);
  painter.fillRect(rect(), Qt::black);
  if (heldDelta_ > 0) painter.fillRect(1, 1, w - 2, half - 1, held);
  if (heldDelta_ < 0) painter.fillRect(1, half, w - 2, h - half - 1, held);
  painter.setPen(frame);
  painter.drawRect(0, 0, w - 1, h - 1);
  painter.drawLine(0, half, w - 1, half);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isEnabled() ? QColor(Qt::white) : frame);
  const int cx = w / 2;
  // At least 2, so that size / 2 is not 0 and the triangles keep some height.
  const int size = std::max(2, std::min(w, half) / 4);
  const int upY = half / 2;
  const int downY = half + (h - half) / 2;
  painter.drawPolygon(QPolygon({QPoint(cx - size, upY + size / 2),
                                QPoint(cx + size, upY + size / 2),
                                QPoint(cx, upY - size / 2)}));
  painter.drawPolygon(QPolygon({QPoint(cx - size, downY - size / 2),
                                QPoint(cx + size, downY - size / 2),
                                QPoint(cx, downY + size / 2)}));
}
