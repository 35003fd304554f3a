/*
 * Drops a message seen before, prints a new one to standard error on the caller's thread, then
 * queues its box to the thread this object lives on.
 */
#include "ui/qt/EngineProblems.h"

#include <QMessageBox>
#include <cstdio>

void EngineProblems::Report(const std::string& message) {
  {
    // The lock covers only the set, so printing and posting happen outside it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reported_.insert(message).second) return;
  }
  std::fprintf(stderr, "talvoro: %s\n", message.c_str());
  QMetaObject::invokeMethod(
      this, [this, text = QString::fromStdString(message)] { Show(text); },
      Qt::QueuedConnection);
}

void EngineProblems::Show(const QString& message) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Talvoro"),
                              message, QMessageBox::Ok, window_.data());
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The text box and the buttons stay usable while the message shows.
  box->setWindowModality(Qt::NonModal);
  box->show();
}
