// Problems reported by the engine's threads reach the window once per
// distinct message, in boxes that leave the window usable.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <string>
#include <thread>
#include <vector>

#include "ui/qt/EngineProblems.h"

namespace {

QStringList ShownMessages() {
  QStringList texts;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
      texts << box->text();
  }
  texts.sort();
  return texts;
}

}  // namespace

class EngineProblemsTest : public QObject {
  Q_OBJECT

 private slots:
  void eachMessageShowsOnceOverAUsableWindow() {
    QWidget window;
    window.show();
    EngineProblems problems;
    problems.SetWindow(&window);
    const std::string noServer =
        "cannot connect to the audio server: Connection refused";
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([&] {
        for (int n = 0; n < 5; ++n) problems.Report(noServer);
      });
    }
    for (auto& thread : threads) thread.join();
    QTRY_COMPARE(ShownMessages(),
                 QStringList{QString::fromStdString(noServer)});
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // Another problem shows too; the first, met again, stays quiet.
    const std::string damaged = "the reading dictionary is damaged: sys.dic";
    problems.Report(damaged);
    problems.Report(noServer);
    const QStringList both = {QString::fromStdString(noServer),
                              QString::fromStdString(damaged)};
    QTRY_COMPARE(ShownMessages(), both);
    QTest::qWait(50);
    QCOMPARE(ShownMessages(), both);

    // Closed by the user, a message does not come back within the run.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget)) box->close();
    }
    problems.Report(noServer);
    QTest::qWait(50);
    QVERIFY(ShownMessages().isEmpty());
  }
};

QTEST_MAIN(EngineProblemsTest)
#include "EngineProblemsTest.moc"
