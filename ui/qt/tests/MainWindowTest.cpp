// The Qt window on the offscreen platform: geometry, drawn buttons, menu,
// About box, command wiring against the fake engine, the SpeedBox snapshot
// and the clipboard monitor over the process-local clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "common/testing/CountingAllocator.h"
#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "speech/testing/FakeSpeechEngine.h"
#include "substitution/SubstitutionFile.h"
#include "substitution/SubstitutionTable.h"
#include "ui/SpeedText.h"
#include "ui/qt/DrawnButton.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/SpeedSpin.h"

using namespace std::chrono_literals;

namespace {

QRect ToQRect(const ControlRect& r) { return {r.x, r.y, r.width, r.height}; }

// QChar and char16_t are both one 16-bit unit, which lets the cast stand. The length is passed
// explicitly, so the view needs no terminator, and QString copies the units, so the view may end
// before the result does.
QString Q(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()),
                 static_cast<qsizetype>(text.size()));
}

// Runs `inspect` on the modal dialog once it is up, then `close` on it.
void WhenModalShows(std::function<void(QDialog*)> inspectAndClose) {
  // Call this before the step that opens the dialog: a modal box keeps its caller waiting, and the
  // timer then fires from the box's own event loop.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, inspectAndClose] {
    // The cast gives null both while nothing modal is up and for a modal widget that is not a
    // QDialog, and the timer simply polls again 5 ms later.
    if (auto* dialog =
            qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // Stopped first, because the callback may run events, and a second tick would then inspect
      // the same dialog twice. A plain delete would destroy the timer inside its own signal, so
      // its end is left to the event loop.
      poll->stop();
      poll->deleteLater();
      inspectAndClose(dialog);
    }
  });
  poll->start(5);
}

// An exact match: the grey pixels at the smoothed edges of a glyph do not count as white.
bool IsWhite(QRgb pixel) { return pixel == qRgb(255, 255, 255); }

}  // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test slot, so every test
// starts with its own engine and window. The working directory and the speed text source are
// shared by all of them, and a test that changes the directory has to set it back.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void creationThenResizeLayout();
  void windowIsBlackWithWhiteEditText();
  void buttonUpHeldAndDisabled();
  void menuAndItsCheckMark();
  void aboutBoxClosesByOkEscapeAndClose();
  void aboutBoxOpensWithAltSlash();
  void readSpeaksTheSubstitutedText();
  void readThatRunsOutOfMemorySaysSoAndKeepsTheText();
  void clearAndStopButtons();
  void exitButtonAndFileExitEndWithZero();
  void speedBoxSnapshotFollowsTypingAndTheSpin();
  void clipboardMonitor();
  void textBoxLineBreaksAndInputMethod();
  void fileMessageComesBeforeTheWindow();

 private:
  // This cast and the two below are unchecked, so the index must name a control of exactly that
  // kind.
  DrawnButton* button(ControlIndex index) {
    return static_cast<DrawnButton*>(window_->control(index));
  }
  QPlainTextEdit* textBox() {
    return static_cast<QPlainTextEdit*>(window_->control(TEXT_BOX));
  }
  QLineEdit* speedBox() {
    return static_cast<QLineEdit*>(window_->control(SPEED_BOX));
  }

  // The current directory for the whole run. The directory and the data file in it are removed
  // when the test object is destroyed.
  QTemporaryDir workDir_;
  // Declared before the window: members are destroyed in reverse order, so the engine outlives the
  // window even where cleanup() has not run.
  std::unique_ptr<FakeSpeechEngine> engine_;
  std::unique_ptr<MainWindow> window_;
};

// The data file is opened by a relative name, so the temporary directory has to be current before
// the file is written here and before any window is created.
void MainWindowTest::initTestCase() {
  QVERIFY(workDir_.isValid());
  QVERIFY(QDir::setCurrent(workDir_.path()));
  // "1,今日,きょう" CR LF as UTF-16LE, as the window loads at creation.
  QFile file(QStringLiteral("DataFile.ini"));
  // Opened without QIODevice::Text, which on some platforms would translate the line feed and so
  // damage the two-byte units.
  QVERIFY(file.open(QIODevice::WriteOnly));
  const QString line = QStringLiteral("1,今日,きょう\r\n");
  // size() counts UTF-16 units and write() wants bytes: the 10 units here make 20 bytes. No byte
  // order mark goes in front.
  file.write(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
  file.close();
  InstallSpeedTextSource(&PublishedSpeedText);
}

// The order matters. The table is emptied before the window is made, because the window fills it
// from the data file; clearing it afterwards would lose the loaded entry, and not clearing it
// would keep what an earlier test had added.
void MainWindowTest::init() {
  engine_ = std::make_unique<FakeSpeechEngine>();
  InstallSpeechEngine(engine_.get());
  g_substitutionTable.clear();
  window_ = std::make_unique<MainWindow>();
}

// Teardown goes from the user to the used: first the window, then the speech still under way, and
// only then the engine, which the speech code reaches through a plain pointer.
void MainWindowTest::cleanup() {
  window_.reset();
  // Finish whatever a test left speaking, also a text whose voice is only
  // now being made.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  bool idle = false;
  // Each pass ends the voice that exists at that moment and waits up to 10 ms. One call before the
  // loop would miss a voice made later, and the 5 s limit turns speech that never ends into a
  // failure instead of a hang.
  while (!idle && std::chrono::steady_clock::now() < deadline) {
    engine_->SetPhase(FakePhase::Done);
    idle = WaitForSpeechIdle(10ms);
  }
  // A failing QVERIFY returns at once, so the lines below do not free the engine while speech is
  // still going on.
  QVERIFY(idle);
  InstallSpeechEngine(nullptr);
  engine_.reset();
}

void MainWindowTest::creationThenResizeLayout() {
  const int w = 640;
  // The menu bar takes its height out of the 480, and the controls are laid out in what is left.
  const int h = 480 - window_->menuBar()->sizeHint().height();
  const ControlLayout creation = CreationLayout(w, h);
  for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
    QCOMPARE(window_->control(ControlIndex(i))->geometry(),
             ToQRect(creation[i]));
  }
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  const QSize client = window_->clientArea()->size();
  // The client area has the same size as at creation, so any difference in the geometries below
  // comes from ResizeLayout and not from other dimensions.
  QCOMPARE(client, QSize(w, h));
  const ControlLayout shown = ResizeLayout(client.width(), client.height());
  for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
    QCOMPARE(window_->control(ControlIndex(i))->geometry(), ToQRect(shown[i]));
  }
  window_->resize(900, 700);
  // The new size may arrive only through the event loop, so this retries until the width is there.
  // The height is then read back, not calculated, since the menu bar again takes its share.
  QTRY_COMPARE(window_->clientArea()->width(), 900);
  const QSize bigger = window_->clientArea()->size();
  const ControlLayout resized = ResizeLayout(bigger.width(), bigger.height());
  for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
    QCOMPARE(window_->control(ControlIndex(i))->geometry(),
             ToQRect(resized[i]));
  }
  // QRect::right() is left + width - 1, the last column inside the rectangle. A gap of 4 pixels in
  // a width of 900 therefore puts it at 895.
  QCOMPARE(window_->control(SPEED_SPIN)->geometry().right(), 900 - 4 - 1);
}

void MainWindowTest::windowIsBlackWithWhiteEditText() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->SetTextBoxText(u"あいうえお WWWW");
  const QImage client = window_->clientArea()->grab().toImage();
  // The gaps between the controls show the black client area.
  QCOMPARE(client.pixel(2, 2), qRgb(0, 0, 0));
  QCOMPARE(client.pixel(client.width() - 2, client.height() - 2),
           qRgb(0, 0, 0));
  // The TextBox: black inside, white text.
  const QRect box = textBox()->geometry();
  const QImage text = textBox()->grab().toImage();
  // Half way across and 10 pixels above the lower edge, far below the single line of text, so only
  // the background can be here.
  QCOMPARE(text.pixel(box.width() / 2, box.height() - 10), qRgb(0, 0, 0));
  // Only the top left 200 x 30 pixels are searched, where the first line starts. More than 20 pure
  // white pixels are asked for, so that a few stray ones cannot pass for text.
  int white = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) white += IsWhite(text.pixel(x, y));
  }
  QVERIFY2(white > 20, "no white text in the TextBox");
  // The SpeedBox shows its 0 and the label its caption, white on black.
  for (QWidget* control :
       {window_->control(SPEED_BOX), window_->control(SPEED_LABEL)}) {
    const QImage image = control->grab().toImage();
    int brightHere = 0;
    // The two outermost pixels on each side are left out, so a border can neither count as text
    // nor fail the grey check.
    for (int y = 2; y < image.height() - 2; ++y) {
      for (int x = 2; x < image.width() - 2; ++x) {
        const QRgb pixel = image.pixel(x, y);
        // Anything brighter than 0xC0 counts, not just pure white, as a short text in thin strokes
        // may be mostly smoothed edge.
        brightHere += qGray(pixel) > 0xC0;
        // Equal channels mean a pure grey, which rules out coloured text and coloured fringes from
        // subpixel smoothing.
        QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
      }
    }
    QVERIFY2(brightHere > 3, qPrintable(control->objectName()));
  }
}

void MainWindowTest::buttonUpHeldAndDisabled() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Resume: pressing it with nothing spoken changes nothing.
  DrawnButton* resume = button(RESUME_BUTTON);
  // The fixed pixel positions below rest on this size: the ring lies in columns 0 and 63 and rows
  // 0 and 31, the fill between them.
  QCOMPARE(resume->size(), QSize(64, 32));
  const QImage up = resume->grab().toImage();
  // Raised ring: light top and left, dark bottom and right.
  QCOMPARE(up.pixel(32, 0), qRgb(0xE3, 0xE3, 0xE3));
  QCOMPARE(up.pixel(0, 16), qRgb(0xE3, 0xE3, 0xE3));
  QCOMPARE(up.pixel(32, 31), qRgb(0x69, 0x69, 0x69));
  QCOMPARE(up.pixel(63, 16), qRgb(0x69, 0x69, 0x69));
  // Black fill from the second pixel on.
  QCOMPARE(up.pixel(1, 1), qRgb(0, 0, 0));
  QCOMPARE(up.pixel(62, 30), qRgb(0, 0, 0));

  // Press and release are sent separately, so that the picture can be taken while the button is
  // down.
  QTest::mousePress(resume, Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(resume->isDown());
  const QImage held = resume->grab().toImage();
  QTest::mouseRelease(resume, Qt::LeftButton, {}, QPoint(5, 5));
  // While held, the ring swaps its two colours, dark top and left and light bottom and right, and
  // the fill goes from 0 to 10.
  QCOMPARE(held.pixel(32, 0), qRgb(0x69, 0x69, 0x69));
  QCOMPARE(held.pixel(0, 16), qRgb(0x69, 0x69, 0x69));
  QCOMPARE(held.pixel(32, 31), qRgb(0xE3, 0xE3, 0xE3));
  QCOMPARE(held.pixel(63, 16), qRgb(0xE3, 0xE3, 0xE3));
  QCOMPARE(held.pixel(1, 1), qRgb(10, 10, 10));
  QCOMPARE(held.pixel(62, 30), qRgb(10, 10, 10));

  // The held caption is the up caption moved one pixel right and down:
  // the same glyph coverage, over a fill only 10 levels brighter.
  int captionPixels = 0;
  // x stops at 61 and y at 29, so the shifted pixel reaches at most column 62 and row 30. Both
  // pixels of a pair thus lie inside the fill and never on the ring, whose colours differ between
  // the pictures.
  for (int y = 1; y < 30; ++y) {
    for (int x = 1; x < 62; ++x) {
      const int upGray = qGray(up.pixel(x, y));
      captionPixels += upGray >= 0xC0;
      // Where there is no caption the greys are 0 and 10, a difference of 10, and where the
      // caption is solid both are 255. Half covered pixels fall between these, so 12 leaves 2
      // levels for rounding.
      QVERIFY2(std::abs(qGray(held.pixel(x + 1, y + 1)) - upGray) <= 12,
               qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
  }
  QVERIFY2(captionPixels > 20, "the caption is not drawn in white");
  // ... and it is centred: as much caption left of the middle as right.
  int left = 64, right = -1;
  for (int y = 1; y < 31; ++y) {
    for (int x = 1; x < 63; ++x) {
      if (qRed(up.pixel(x, y)) > 0x40) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  // The fill spans columns 1 to 62, so the free columns are left - 1 and 62 - right. A caption
  // from column 17 to 46 has 16 on either side. The allowance of 3 covers the halving and the
  // blank space that glyphs carry at their sides.
  QVERIFY(std::abs((left - 1) - (62 - right)) <= 3);

  resume->setEnabled(false);
  const QImage disabled = resume->grab().toImage();
  QCOMPARE(disabled.pixel(1, 1), qRgb(0, 0, 0));
  int highlight = 0;
  for (int y = 1; y < 30; ++y) {
    for (int x = 1; x < 62; ++x) {
      // Where the caption was white it is now the shadow grey ...
      if (qGray(up.pixel(x, y)) >= 0xE0) {
        QVERIFY2(qGray(disabled.pixel(x, y)) <= 0xB0,
                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      }
      // A pixel that was at least 0xE0 has just been held to 0xB0 or less, so those counted here
      // lie beside the brightest strokes of the caption, not on them.
      highlight += qGray(disabled.pixel(x, y)) >= 0xC0;
    }
  }
  // ... over a white highlight one pixel down and right.
  QVERIFY(highlight > 0);
}

void MainWindowTest::menuAndItsCheckMark() {
  const QList<QAction*> menus = window_->menuBar()->actions();
  QCOMPARE(menus.size(), 3);
  QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
  QCOMPARE(menus[1]->text(), QStringLiteral("Settings"));
  QCOMPARE(menus[2]->text(), QStringLiteral("&Help"));
  QCOMPARE(menus[0]->menu()->actions().at(0)->text(), QStringLiteral("E&xit"));
  QCOMPARE(menus[2]->menu()->actions().at(0)->text(),
           QStringLiteral("&About ..."));
  QAction* monitor = window_->clipboardMonitorAction();
  QCOMPARE(menus[1]->menu()->actions().at(0), monitor);
  QCOMPARE(monitor->text(), QStringLiteral("Enable Clipboard Monitor"));
  QVERIFY(monitor->isCheckable());
  QVERIFY(!monitor->isChecked());
  QVERIFY(!window_->clipboardMonitor().on);

  // A checkable QAction flips its own mark when triggered, while the monitor keeps a switch of its
  // own. Both are looked at after each trigger, because they must stay in step.
  monitor->trigger();
  QVERIFY(monitor->isChecked());
  QVERIFY(window_->clipboardMonitor().on);
  monitor->trigger();
  QVERIFY(!monitor->isChecked());
  QVERIFY(!window_->clipboardMonitor().on);
}

void MainWindowTest::aboutBoxClosesByOkEscapeAndClose() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Each way of closing is paired by index with its entry in `results`: the OK button accepts,
  // while Escape and closing the window both reject.
  const std::function<void(QDialog*)> ways[] = {
      [](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("AboutOk"),
                          Qt::LeftButton);
      },
      [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
      [](QDialog* dialog) { dialog->close(); },
  };
  const int results[] = {QDialog::Accepted, QDialog::Rejected,
                         QDialog::Rejected};
  for (int i = 0; i < 3; ++i) {
    // -1 is neither Accepted (1) nor Rejected (0), so a box that never reported its end cannot
    // match an expected result.
    int result = -1;
    bool inspected = false;
    // The captured references stay valid because the callback runs inside OnCommand() below,
    // within the same pass of the loop. `i` is copied.
    WhenModalShows([&, i](QDialog* dialog) {
      inspected = true;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Talvoro"));
      QVERIFY(dialog->isModal());
      QCOMPARE(dialog->parentWidget(), window_.get());
      QCOMPARE(dialog->findChild<QLabel*>("AboutText")->text(),
               QStringLiteral("Talvoro 2012..0.0.1"));
      const QString credit = dialog->findChild<QLabel*>("AboutVoices")->text();
      QVERIFY(
          credit.contains(QStringLiteral("Nagoya Institute of Technology")));
      // The expected text has no-break spaces, which a plain space does not match.
      QVERIFY(credit.contains(QStringLiteral("CC\u00a0BY\u00a03.0")));
      auto* ok = dialog->findChild<QPushButton*>("AboutOk");
      QCOMPARE(ok->text(), QStringLiteral("OK"));
      QVERIFY(ok->isDefault());
      // Connected before the box is closed, since finished() is emitted during the closing step on
      // the next line.
      connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
      ways[i](dialog);
    });
    window_->OnCommand(CMD_ABOUT);  // returns once the box has ended
    QVERIFY(inspected);
    QCOMPARE(result, results[i]);
    // No box may be left over: the next pass looks for whatever modal dialog is active and would
    // take hold of the old one.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
}

void MainWindowTest::aboutBoxOpensWithAltSlash() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  textBox()->setFocus();
  bool opened = false;
  WhenModalShows([&opened](QDialog* dialog) {
    opened = true;
    dialog->reject();
  });
  QTest::keyClick(textBox(), Qt::Key_Slash, Qt::AltModifier);
  // Retried, so it does not matter whether the box opens while the key is being handled or later
  // from the event loop.
  QTRY_VERIFY(opened);
  // The key did not reach the TextBox as text.
  QCOMPARE(textBox()->toPlainText(), QString());
}

void MainWindowTest::readSpeaksTheSubstitutedText() {
  // With this the fake engine finishes texts by itself, and the wait for idle can succeed without
  // the test setting a phase. Tests that leave it out keep the first text speaking.
  engine_->SpeakAutomatically([](const std::u16string&) { return 0us; });
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  textBox()->setPlainText(QStringLiteral("今日は雨"));
  QTest::mouseClick(button(READ_BUTTON), Qt::LeftButton);
  QVERIFY(WaitForSpeechIdle(5s));
  // The entry 今日 to きょう comes from the data file written in initTestCase(). Only the spoken copy
  // is rewritten, and the TextBox keeps what the user entered.
  QCOMPARE(engine_->SpokenTexts(), std::vector<std::u16string>{u"きょうは雨"});
  QCOMPARE(textBox()->toPlainText(), QStringLiteral("今日は雨"));
}

// Each 'a' becomes 49 units, so the rewriting of 200,000 of them needs
// some 10 MB; operator new refuses the first request beyond 4 MB more.
void MainWindowTest::readThatRunsOutOfMemorySaysSoAndKeepsTheText() {
  engine_->SpeakAutomatically([](const std::u16string&) { return 0us; });
  SubstitutionEntry wide;
  wide.pattern[0] = u'a';
  std::fill_n(wide.replacement, 49, u'x');
  // Added after the window has loaded the data file, so it joins the entry for 今日, which the last
  // part of this test still needs.
  g_substitutionTable.push_back(wide);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // 2000 lines of 99 letters and a line break hold 198,000 letters, which the entry above would
  // turn into 9,702,000 units.
  const QString text =
      QString(QStringLiteral("a").repeated(99) + '\n').repeated(2000);
  textBox()->setPlainText(text);

  bool shown = false;
  WhenModalShows([&](QDialog* dialog) {
    shown = true;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), Q(kReadOutOfMemoryMessage));
    QCOMPARE(dialog->parentWidget(), window_.get());
    box->button(QMessageBox::Ok)->click();
  });
  // Set as the last thing before the click, so that none of the preparation can use up the one
  // refusal. As only one request is refused, the message box can still get its own memory.
  counting_allocator::FailOnceBeyond(counting_allocator::CurrentBytes() +
                                     (4 << 20));
  QTest::mouseClick(button(READ_BUTTON), Qt::LeftButton);
  // Lifted before the checks, which allocate memory themselves.
  counting_allocator::LimitBytes(0);
  QVERIFY(shown);
  // Nothing reached the engine, not even the part of the text rewritten before memory ran out.
  QCOMPARE(engine_->CountOf("Speak"), 0);
  QCOMPARE(textBox()->toPlainText(), text);

  // The window goes on as before.
  textBox()->setPlainText(QStringLiteral("今日"));
  QTest::mouseClick(button(READ_BUTTON), Qt::LeftButton);
  QVERIFY(WaitForSpeechIdle(5s));
  QCOMPARE(engine_->SpokenTexts(), std::vector<std::u16string>{u"きょう"});
}

void MainWindowTest::clearAndStopButtons() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  textBox()->setPlainText(QStringLiteral("一つ目"));
  QTest::mouseClick(button(READ_BUTTON), Qt::LeftButton);
  // Speaking starts on a worker, not inside the click. Waiting here makes sure that the first text
  // is with the engine and that the second has to queue behind it.
  QVERIFY(engine_->WaitForCount("Speak", 1));
  textBox()->setPlainText(QStringLiteral("二つ目"));
  QTest::mouseClick(button(READ_BUTTON), Qt::LeftButton);

  QTest::mouseClick(button(CLEAR_BUTTON), Qt::LeftButton);
  QCOMPARE(textBox()->toPlainText(), QString());
  // CLEAR empties only the TextBox: the text being spoken is not purged.
  QCOMPARE(engine_->CountOf("Purge"), 0);

  QTest::mouseClick(button(PAUSE_BUTTON), Qt::LeftButton);
  QVERIFY(engine_->Paused());
  QTest::mouseClick(button(RESUME_BUTTON), Qt::LeftButton);
  QVERIFY(!engine_->Paused());

  // STOP purges the speaking text and also drops the waiting one: 二つ目 never shows up among the
  // spoken texts, even once speech is idle.
  QTest::mouseClick(button(STOP_BUTTON), Qt::LeftButton);
  QCOMPARE(engine_->CountOf("Purge"), 1);
  QVERIFY(WaitForSpeechIdle(5s));
  QCOMPARE(engine_->SpokenTexts(), std::vector<std::u16string>{u"一つ目"});
}

void MainWindowTest::exitButtonAndFileExitEndWithZero() {
  for (const bool fromMenu : {false, true}) {
    // Each pass needs a window that has not been ended yet. The new one is built before the
    // assignment destroys the old one, so for a moment two exist.
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The spy has to be in place before the exit is asked for, because the menu path emits the
    // signal within trigger().
    QSignalSpy done(window_.get(), &MainWindow::destroyedHandlingDone);
    if (fromMenu) {
      window_->menuBar()->actions().at(0)->menu()->actions().at(0)->trigger();
      // File > Exit runs the destroy handling at once.
      QCOMPARE(done.count(), 1);
      QVERIFY(!window_->isVisible());
    } else {
      QTest::mouseClick(button(EXIT_BUTTON), Qt::LeftButton);
      // EXIT posts it: it runs from the event loop.
      QCOMPARE(done.count(), 0);
      QTRY_COMPARE(done.count(), 1);
    }
  }
  // Closing the window takes the same way.
  window_ = std::make_unique<MainWindow>();
  window_->show();
  QSignalSpy closed(window_.get(), &MainWindow::destroyedHandlingDone);
  window_->close();
  // Checked without running the event loop: close() does the destroy handling before it returns,
  // as the menu does.
  QCOMPARE(closed.count(), 1);
}

void MainWindowTest::speedBoxSnapshotFollowsTypingAndTheSpin() {
  engine_->SpeakAutomatically([](const std::u16string&) { return 0us; });
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  QCOMPARE(speedBox()->text(), QStringLiteral("0"));
  QCOMPARE(PublishedSpeedText(), u"0");

  // Any text can be typed; the snapshot follows each change.
  speedBox()->selectAll();
  QTest::keyClicks(speedBox(), QStringLiteral("abc"));
  QCOMPARE(PublishedSpeedText(), u"abc");
  // Setting the text from code has to reach the snapshot as typing does, since the arrows change
  // the box without any key.
  speedBox()->setText(QStringLiteral("7"));
  QCOMPARE(PublishedSpeedText(), u"7");

  // The up arrow (upper half) steps from the typed number towards 10.
  auto* spin = static_cast<SpeedSpin*>(window_->control(SPEED_SPIN));
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(16, 4));
  QCOMPARE(speedBox()->text(), QStringLiteral("8"));
  // Five steps from 8 would give 13, so the value has to stop at 10.
  for (int i = 0; i < 5; ++i) spin->Step(+1);
  QCOMPARE(speedBox()->text(), QStringLiteral("10"));
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(16, 28));
  QCOMPARE(speedBox()->text(), QStringLiteral("9"));
  // Twenty-five steps down from 9 would give -16, so the value has to stop at -10.
  for (int i = 0; i < 25; ++i) spin->Step(-1);
  QCOMPARE(speedBox()->text(), QStringLiteral("-10"));
  QCOMPARE(PublishedSpeedText(), u"-10");

  // The worker takes the rate from the snapshot.
  window_->SetTextBoxText(u"速い");
  window_->OnCommand(CMD_READ);
  QVERIFY(WaitForSpeechIdle(5s));
  // The fake engine records the call together with its argument, so this checks the value as well
  // as the number of calls.
  QCOMPARE(engine_->CountOf("SetRate -10"), 1);
}

void MainWindowTest::clipboardMonitor() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->SetTextBoxText(u"元の文");

  // Off: nothing is copied.
  clipboard->setText(QStringLiteral("コピー一"));
  QCOMPARE(textBox()->toPlainText(), QStringLiteral("元の文"));

  window_->OnCommand(CMD_CLIPBOARD_MONITOR);
  clipboard->setText(QStringLiteral("コピー二\n二行目"));
  // Line breaks are LF on the clipboard but CR LF in what GetTextBoxText() returns.
  QCOMPARE(window_->GetTextBoxText(), u"コピー二\r\n二行目");
  // The same text again is a change too.
  window_->SetTextBoxText(u"x");
  clipboard->setText(QStringLiteral("コピー二\n二行目"));
  QCOMPARE(window_->GetTextBoxText(), u"コピー二\r\n二行目");

  // No text on the clipboard: the TextBox keeps its text.
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  clipboard->setImage(picture);
  QCOMPARE(window_->GetTextBoxText(), u"コピー二\r\n二行目");

  // A copy made inside the TextBox replaces the text with the selection.
  window_->SetTextBoxText(u"前半と後半");
  // Positions count the gaps between characters, so 2 to 4 in 前半と後半 selects the third and fourth,
  // と後.
  QTextCursor cursor = textBox()->textCursor();
  cursor.setPosition(2);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  textBox()->setTextCursor(cursor);
  textBox()->copy();
  QCOMPARE(window_->GetTextBoxText(), u"と後");

  // An empty text empties it.
  clipboard->setText(QString());
  QCOMPARE(window_->GetTextBoxText(), u"");

  // Nothing was spoken.
  QVERIFY(WaitForSpeechIdle(1s));
  QCOMPARE(engine_->CountOf("Speak"), 0);

  // Off again: copies are left alone.
  window_->OnCommand(CMD_CLIPBOARD_MONITOR);
  clipboard->setText(QStringLiteral("後のコピー"));
  // Still empty from the step before, which shows that the last copy was not taken over.
  QCOMPARE(window_->GetTextBoxText(), u"");
}

void MainWindowTest::textBoxLineBreaksAndInputMethod() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->SetTextBoxText(u"一行目\r\n二行目\r\n");
  // Two line breaks make three blocks, the last one empty. That block gives the closing CR LF back
  // when the text is read.
  QCOMPARE(textBox()->document()->blockCount(), 3);
  QCOMPARE(window_->GetTextBoxText(), u"一行目\r\n二行目\r\n");

  window_->SetTextBoxText(u"");
  textBox()->setFocus();
  QTest::keyClicks(textBox(), QStringLiteral("ab"));
  QTest::keyClick(textBox(), Qt::Key_Return);
  // Japanese arrives through the input method as a committed string.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日本語"));
  QApplication::sendEvent(textBox(), &commit);
  QCOMPARE(window_->GetTextBoxText(), u"ab\r\n日本語");

  // Long lines wrap: no horizontal scroll bar, the vertical one is there.
  QCOMPARE(textBox()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(textBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(textBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void MainWindowTest::fileMessageComesBeforeTheWindow() {
  // A directory where the file should be: it cannot be opened.
  QTemporaryDir other;
  QVERIFY(QDir(other.path()).mkdir(QStringLiteral("DataFile.ini")));
  QVERIFY(QDir::setCurrent(other.path()));
  // Both start at the failing value, so a notifier that is never called fails the test as well.
  int shown = 0;
  bool controlsExisted = true;
  SetSubstitutionMessageNotifier([&](std::u16string_view message) {
    ++shown;
    QCOMPARE(Q(message), QStringLiteral("ファイルが開けません"));
    controlsExisted = false;
    // The window made by init() is still alive and has a TextBox of its own, so that one is passed
    // over. Any other would belong to the window under construction.
    for (QWidget* widget : QApplication::allWidgets()) {
      if (widget->objectName() == QStringLiteral("TextBox") &&
          widget->window() != window_.get()) {
        controlsExisted = true;
      }
    }
  });
  // Emptied of what the init() window loaded, so that the last check speaks only for the window
  // created here.
  g_substitutionTable.clear();
  MainWindow window;
  // The notifier refers to locals of this function and must not outlive it, and later windows need
  // the data file again. Both are put back before the checks, since a failing check returns at
  // once.
  SetSubstitutionMessageNotifier({});
  QVERIFY(QDir::setCurrent(workDir_.path()));
  QCOMPARE(shown, 1);
  QVERIFY(!controlsExisted);
  QVERIFY(g_substitutionTable.empty());
}

// Supplies main() with a QApplication and runs the slots. The generated moc code is included below
// because a Q_OBJECT class defined in a source file needs it in the same file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
