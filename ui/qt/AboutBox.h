// The About box: caption "Talvoro", the version line and an OK button. OK
// ends it as accepted; Escape and closing it end it as rejected.
#pragma once

#include <QDialog>

class AboutBox final : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* owner);
};
