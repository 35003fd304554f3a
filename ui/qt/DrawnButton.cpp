#include "ui/qt/DrawnButton.h"

#include <QPainter>

#include "ui/ButtonPlan.h"

namespace {

QColor FromColorRef(std::uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The outermost ring of a push-button frame, the only part of it that the
// fill leaves visible: raised when up, sunken when held down, in the
// classic 3-D colours.
void DrawFrameRing(QPainter& painter, const ButtonRect& r, bool held) {
  const QColor light(0xE3, 0xE3, 0xE3);
  const QColor dark(0x69, 0x69, 0x69);
  const QColor topLeft = held ? dark : light;
  const QColor bottomRight = held ? light : dark;
  const int right = r.right - 1;
  const int bottom = r.bottom - 1;
  painter.setPen(topLeft);
  painter.drawLine(r.left, r.top, right, r.top);
  painter.drawLine(r.left, r.top, r.left, bottom);
  painter.setPen(bottomRight);
  painter.drawLine(r.left, bottom, right, bottom);
  painter.drawLine(right, r.top, right, bottom);
}

}  // namespace

DrawnButton::DrawnButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
  setText(caption);
}

void DrawnButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QString caption = text();
  const int captionWidth = metrics.horizontalAdvance(caption);
  const int captionHeight = metrics.height();
  const ButtonDrawing plan =
      PlanButtonDrawing({0, 0, width(), height()}, isDown(), !isEnabled(),
                        captionWidth, captionHeight);

  DrawFrameRing(painter, plan.frame, plan.frameState == BUTTON_FRAME_HELD);
  const ButtonRect& f = plan.fill;
  painter.fillRect(QRect(f.left, f.top, f.right - f.left, f.bottom - f.top),
                   FromColorRef(plan.fillColour));

  const auto drawCaption = [&](int x, int y, const QColor& colour) {
    painter.setPen(colour);
    painter.drawText(QRect(x, y, captionWidth, captionHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, caption);
  };
  if (plan.embossed) {
    // Embossed as disabled text is drawn: a highlight one pixel down and
    // right, the shadow colour on top.
    drawCaption(plan.captionX + 1, plan.captionY + 1, QColor(0xFF, 0xFF, 0xFF));
    drawCaption(plan.captionX, plan.captionY, QColor(0xA0, 0xA0, 0xA0));
  } else {
    drawCaption(plan.captionX, plan.captionY, FromColorRef(plan.captionColour));
  }
}
