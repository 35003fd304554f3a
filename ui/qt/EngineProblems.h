// What goes wrong in the speech engine while the window runs (no audio
// server, a damaged or missing data file, ...), told to the user once per
// distinct message and run: on standard error, and in a message box over
// the window that leaves the window usable. Later reports of the same
// message are dropped, so a problem that every Read meets says so once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <mutex>
#include <set>
#include <string>

class EngineProblems final : public QObject {
  Q_OBJECT

 public:
  // Any thread, the engine's included; returns at once.
  void Report(const std::string& message);

  // The window that the message boxes are shown over.
  void SetWindow(QWidget* window) { window_ = window; }

 private:
  void Show(const QString& message);

  std::mutex mutex_;
  std::set<std::string> reported_;
  QPointer<QWidget> window_;
};
