#include "ui/qt/AboutBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down.
struct DialogUnits {
  int baseX;
  int baseY;
  int X(int units) const { return units * baseX / 4; }
  int Y(int units) const { return units * baseY / 8; }
};

DialogUnits UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int average = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  return {average, metrics.height()};
}

}  // namespace

QString AboutVoiceCredit() {
  return QStringLiteral(
      "HTS voices \u201cMei\u201d and \u201cNIT ATR503 M001\u201d: "
      "\u00a9 Nagoya Institute of Technology, CC\u00a0BY\u00a03.0");
}

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Talvoro"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const DialogUnits du = UnitsOf(font());

  auto* version = new QLabel(QStringLiteral("Talvoro 2012..0.0.1"), this);
  version->setObjectName(QStringLiteral("AboutText"));
  version->setGeometry(du.X(7), du.Y(7), du.X(113), du.Y(14));

  // The Linux engine speaks with these voices; their licence (CC BY 3.0)
  // asks for the credit. The Windows box has no such line.
  auto* voices = new QLabel(AboutVoiceCredit(), this);
  voices->setObjectName(QStringLiteral("AboutVoices"));
  voices->setWordWrap(true);
  voices->setGeometry(du.X(7), du.Y(25), du.X(113), du.Y(36));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("AboutOk"));
  ok->setDefault(true);
  ok->setGeometry(du.X(70), du.Y(65), du.X(50), du.Y(14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(du.X(127), du.Y(86));
}
