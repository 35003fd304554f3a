// Very large texts in the window, against the fake engine: a long line is
// held by the TextBox in pieces that editing keeps right, and a 10 MB
// clipboard text or a 16 MB hand-over (a second start's record over the
// real socket) is taken in while a timer on the event loop measures how
// long the loop stalls. On the offscreen platform the clipboard is the
// process's own; under an X server (QT_QPA_PLATFORM=xcb) xclip copies the
// text.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/testing/FakeSpeechEngine.h"
#include "ui/HandOver.h"
#include "ui/qt/HandOverServer.h"
#include "ui/qt/InstanceClaim.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/TextBoxEdit.h"
#include "ui/qt/TextBoxText.h"

using namespace std::chrono_literals;

namespace {

// The bound on the event loop's longest stall: generous, as on a loaded
// two-core machine; the whole text used to stall it for several seconds.
constexpr qint64 kStallBoundMs = 1000;
// What taking in one such text may add to the peak memory: a few copies of
// it, not more.
constexpr long kMemoryBoundMb = 300;

QString Q(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()),
                 static_cast<qsizetype>(text.size()));
}

// Japanese sentences without a line break, `units` long.
std::u16string OneLine(std::size_t units) {
  const std::u16string sentence = u"今日は良い天気です、明日も晴れるでしょう。";
  std::u16string text;
  text.reserve(units + sentence.size());
  while (text.size() < units) text += sentence;
  text.resize(units);
  return text;
}

// `text` with each CR alone turned into CR LF.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
      out.push_back(u'\n');
  }
  return out;
}

// A timer on the event loop: the longest time between two of its ticks.
class StallMeter {
 public:
  StallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    clock_.start();
    timer_.start(5);
  }
  qint64 LongestMs() const { return longest_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

// The process's peak resident memory so far, in MB.
long PeakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  }
  return -1;
}

}  // namespace

class LargeTextTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void longLinesAreHeldInPiecesAndComeBackWhole();
  void editingAtACutActsOnTheText();
  void largeClipboardTextKeepsTheWindowResponsive();
  void largeHandOverKeepsTheWindowResponsive();

 private:
  TextBoxEdit* textBox() {
    return static_cast<TextBoxEdit*>(window_->control(TEXT_BOX));
  }

  std::unique_ptr<FakeSpeechEngine> engine_;
  std::unique_ptr<MainWindow> window_;
  QTemporaryDir workDir_;
};

void LargeTextTest::init() {
  QVERIFY(QDir::setCurrent(workDir_.path()));
  engine_ = std::make_unique<FakeSpeechEngine>();
  InstallSpeechEngine(engine_.get());
  window_ = std::make_unique<MainWindow>();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LargeTextTest::cleanup() {
  window_.reset();
  StopSpeech();
  bool idle = false;
  for (int i = 0; i < 500 && !idle; ++i) {
    engine_->SetPhase(FakePhase::Done);
    idle = WaitForSpeechIdle(10ms);
  }
  QVERIFY(idle);
  InstallSpeechEngine(nullptr);
  engine_.reset();
}

void LargeTextTest::longLinesAreHeldInPiecesAndComeBackWhole() {
  constexpr std::size_t kLimit = kMaxDocumentBlockUnits;
  std::u16string noGoodCut(kLimit * 2 + 5, u'あ');
  // A surrogate pair (𠀋) across the place of the first cut.
  noGoodCut.replace(kLimit - 1, 2, u"\U0002000B");
  const struct {
    const char* name;
    std::u16string text;
    int blocks;
  } cases[] = {
      {"short lines", u"一行目\r\n二行目", 2},
      {"a line of exactly the limit", OneLine(kLimit), 1},
      {"one unit over the limit", OneLine(kLimit + 1), 2},
      {"two and a half times the limit", OneLine(kLimit * 5 / 2), 3},
      {"long lines between short ones",
       u"前\r\n" + OneLine(kLimit + 10) + u"\r\n中\r\n" + OneLine(kLimit * 2) +
           u"\r\n",
       8},
      {"no good cut, a surrogate pair at the limit", noGoodCut, 3},
      // The document takes a CR alone as a line break: it comes back as
      // CR LF, and the cuts after it stay where they were.
      {"a CR alone before a long line", u"前\r" + OneLine(kLimit * 2), 4},
  };
  for (const auto& c : cases) {
    window_->SetTextBoxText(c.text);
    QVERIFY2(window_->GetTextBoxText() == WithCrLf(c.text), c.name);
    QTextDocument* document = textBox()->document();
    QCOMPARE(document->blockCount(), c.blocks);
    for (QTextBlock b = document->firstBlock(); b.isValid(); b = b.next()) {
      QVERIFY2(b.length() - 1 <= static_cast<int>(kLimit), c.name);
      // No piece begins with the second half of a surrogate pair.
      QVERIFY2(b.text().isEmpty() || !b.text().front().isLowSurrogate(),
               c.name);
    }
  }
  // Cuts fall after a sentence end or comma where there is one.
  window_->SetTextBoxText(OneLine(kLimit + 1));
  const QString first = textBox()->document()->firstBlock().text();
  QVERIFY(first.endsWith(QStringLiteral("。")) ||
          first.endsWith(QStringLiteral("、")));
}

void LargeTextTest::editingAtACutActsOnTheText() {
  const std::u16string line = OneLine(kMaxDocumentBlockUnits + 100);
  QTextDocument* document = textBox()->document();
  const auto cutAt = [&] { return document->firstBlock().next().position(); };
  const auto cursorAt = [&](int position) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    textBox()->setTextCursor(cursor);
  };
  const auto textUnits = [&](int documentPosition) {
    return static_cast<std::size_t>(documentPosition - 1);  // one cut before
  };
  textBox()->setFocus();

  // Enter inside the second piece breaks the line there.
  window_->SetTextBoxText(line);
  cursorAt(cutAt() + 10);
  QTest::keyClick(textBox(), Qt::Key_Return);
  std::u16string expected = line;
  expected.insert(textUnits(cutAt() + 10), u"\r\n");
  QVERIFY(window_->GetTextBoxText() == expected);

  // Backspace at the start of the second piece deletes the unit before the
  // cut; Delete at the end of the first piece deletes the one after it.
  window_->SetTextBoxText(line);
  const std::size_t cut = textUnits(cutAt());
  cursorAt(cutAt());
  QTest::keyClick(textBox(), Qt::Key_Backspace);
  expected = line;
  expected.erase(cut - 1, 1);
  QVERIFY(window_->GetTextBoxText() == expected);
  window_->SetTextBoxText(line);
  cursorAt(cutAt() - 1);
  QTest::keyClick(textBox(), Qt::Key_Delete);
  expected = line;
  expected.erase(cut, 1);
  QVERIFY(window_->GetTextBoxText() == expected);

  // A copy across the cut is the text itself; pasting lines into the
  // second piece leaves the line before them whole.
  window_->SetTextBoxText(line);
  QTextCursor selection(document);
  selection.setPosition(cutAt() - 3);
  selection.setPosition(cutAt() + 2, QTextCursor::KeepAnchor);
  textBox()->setTextCursor(selection);
  textBox()->copy();
  QCOMPARE(QGuiApplication::clipboard()->text(),
           Q(std::u16string_view(line).substr(cut - 2, 4)));
  cursorAt(cutAt() + 10);
  QGuiApplication::clipboard()->setText(QStringLiteral("甲\n乙"));
  textBox()->paste();
  expected = line;
  expected.insert(textUnits(cutAt() + 10), u"甲\r\n乙");
  QVERIFY(window_->GetTextBoxText() == expected);

  // A long line pasted is cut into pieces too, and comes back whole.
  window_->SetTextBoxText(u"前後");
  cursorAt(1);
  const std::u16string pasted = OneLine(kMaxDocumentBlockUnits * 3);
  QGuiApplication::clipboard()->setText(Q(pasted) + QStringLiteral("\n次"));
  textBox()->paste();
  QVERIFY(window_->GetTextBoxText() == u"前" + pasted + u"\r\n次後");
  QVERIFY(document->blockCount() >= 4);
  for (QTextBlock b = document->firstBlock(); b.isValid(); b = b.next())
    QVERIFY(b.length() - 1 <= static_cast<int>(kMaxDocumentBlockUnits) + 1);
}

void LargeTextTest::largeClipboardTextKeepsTheWindowResponsive() {
  window_->OnCommand(CMD_CLIPBOARD_MONITOR);
  // 10 MB in UTF-8: one long line, then a short one.
  const std::u16string line = OneLine(10'000'000 / 3);
  const QString copied = Q(line) + QStringLiteral("\n終わり");
  const long memoryBefore = PeakMemoryMb();

  StallMeter meter;
  QTest::qWait(50);
  QElapsedTimer taken;
  taken.start();
  QProcess xclip;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // On an X server another program owns the text, as when the user
    // copies it there; it reaches the window through the X clipboard.
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-i")});
    QVERIFY(xclip.waitForStarted());
    xclip.write(copied.toUtf8());
    xclip.closeWriteChannel();
  } else {
    QGuiApplication::clipboard()->setText(copied);  // within the process
  }
  QTRY_VERIFY_WITH_TIMEOUT(window_->GetTextBoxText().size() > 100, 10000);
  const qint64 takenMs = taken.elapsed();
  QTest::qWait(100);  // the first paint of the new text
  std::printf(
      "measured: 10 MB clipboard text: in the TextBox after %lld ms, longest "
      "event-loop stall %lld ms, peak memory %ld MB more\n",
      takenMs, meter.LongestMs(), PeakMemoryMb() - memoryBefore);
  QVERIFY(window_->GetTextBoxText() == line + u"\r\n終わり");
  QVERIFY2(meter.LongestMs() < kStallBoundMs,
           qPrintable(QString::number(meter.LongestMs())));
  QVERIFY(PeakMemoryMb() - memoryBefore < kMemoryBoundMb);
}

void LargeTextTest::largeHandOverKeepsTheWindowResponsive() {
  QTemporaryDir directory;
  QVERIFY(directory.isValid());
  const std::string path = directory.path().toStdString();
  QCOMPARE(::chmod(path.c_str(), 0700), 0);
  InstanceClaim claim = ClaimOrHandOver(path, u"", 1s);
  QCOMPARE(claim.role, InstanceClaim::Role::First);
  std::vector<std::size_t> handled;
  HandOverServer server([&](std::uint32_t type, std::u16string text) {
    handled.push_back(text.size());
    window_->OnHandOver(type, text);
  });
  QVERIFY(server.Listen(QString::fromStdString(claim.socketPath)));

  // The largest record there is: a command line of 16 MB.
  const std::u16string big = OneLine(HAND_OVER_MAX_DATA_BYTES / 2 - 1);
  const std::u16string small = u"小さな文です。";
  const long memoryBefore = PeakMemoryMb();
  StallMeter meter;
  QTest::qWait(50);

  std::atomic<bool> bigDone{false}, smallDone{false};
  std::atomic<qint64> smallMs{-1};
  std::thread bigStart([&] {
    bigDone =
        ClaimOrHandOver(path, big, 10s).role == InstanceClaim::Role::HandedOver;
  });
  std::thread smallStart;
  QTimer::singleShot(100, [&] {
    smallStart = std::thread([&] {
      QElapsedTimer took;
      took.start();
      if (ClaimOrHandOver(path, small, 10s).role ==
          InstanceClaim::Role::HandedOver) {
        smallMs = took.elapsed();
        smallDone = true;
      }
    });
  });
  QTRY_VERIFY_WITH_TIMEOUT(bigDone && smallDone, 20000);
  QTest::qWait(100);
  bigStart.join();
  smallStart.join();
  std::printf(
      "measured: 16 MB hand-over: longest event-loop stall %lld ms, a small "
      "hand-over sent meanwhile answered after %lld ms, peak memory %ld MB "
      "more\n",
      meter.LongestMs(), static_cast<qint64>(smallMs),
      PeakMemoryMb() - memoryBefore);

  // Both were handled, in the order they arrived; the TextBox shows the
  // later one.
  QCOMPARE(handled.size(), 2u);
  const std::u16string& last = handled.back() == big.size() ? big : small;
  QVERIFY(window_->GetTextBoxText() == last);
  QVERIFY2(meter.LongestMs() < kStallBoundMs,
           qPrintable(QString::number(meter.LongestMs())));
  QVERIFY2(smallMs < kStallBoundMs, qPrintable(QString::number(smallMs)));
  QVERIFY(PeakMemoryMb() - memoryBefore < kMemoryBoundMb);
}

QTEST_MAIN(LargeTextTest)
#include "LargeTextTest.moc"
