// The About box: caption "Talvoro", the version line, the credit of the
// voices the Linux engine speaks with, and an OK button. OK ends it as
// accepted; Escape and closing it end it as rejected.
#pragma once

#include <QDialog>
#include <QString>

// The credit of the HTS voices, as the box shows it.
QString AboutVoiceCredit();

class AboutBox final : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* owner);
};
