/*
 * Builds the window and joins Qt's events to the ui core. Menu items, shortcuts and drawn buttons
 * all lead to OnCommand, which gives RunCommand this window and the monitor state; OnHandOver does
 * the same for text from a second start. Clipboard changes go their own way, through
 * OnClipboardChange into the TextBox. The controls sit in one array indexed like the layouts, so
 * creation and resizing share ApplyLayout. Closing, DestroyMainWindow and PostDestroy all end in
 * OnDestroy, which acts once and stops the event loop.
 */
#include "ui/qt/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

#include "substitution/SubstitutionFile.h"
#include "ui/Layout.h"
#include "ui/SpeedText.h"
#include "ui/qt/AboutBox.h"
#include "ui/qt/DrawnButton.h"
#include "ui/qt/SpeedSpin.h"
#include "ui/qt/TextBoxEdit.h"

namespace {

// White text on black with a thin grey border, which stays visible on the
// black client area.
constexpr char kEditStyle[] =
    "background: black; color: white; border: 1px solid #808080;";

// Copies the characters, so the view may end afterwards. The length is passed because a view need
// not be zero-terminated.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()),
                 static_cast<qsizetype>(text.size()));
}

// Both sides count UTF-16 units, so a character outside the basic plane is two in each and the
// size carries over unchanged.
std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// One font for every control: "Segoe UI" where installed, else "Arial",
// else the default font, at the default size.
QFont ControlFont() {
  QFont font = QApplication::font();
  const QStringList families = QFontDatabase::families();
  for (const QString& family :
       {QStringLiteral("Segoe UI"), QStringLiteral("Arial")}) {
    // The list is in order of preference and the first installed family wins. With neither
    // present, the application font is returned as it was.
    if (families.contains(family, Qt::CaseInsensitive)) {
      font.setFamilies({family});
      break;
    }
  }
  return font;
}

QPalette BlackPalette(const QPalette& base) {
  QPalette palette = base;
  for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // area stays black when the window loses focus.
    palette.setColor(role, Qt::black);
  }
  for (const auto role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, Qt::white);
  }
  return palette;
}

}  // namespace

MainWindow::MainWindow() {
  setWindowTitle(QStringLiteral("Talvoro"));
  // The menu comes first because the client height below is worked out from the menu bar's size
  // hint, which depends on its entries.
  BuildMenu();
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("ClientArea"));
  client_->setAutoFillBackground(true);
  client_->setPalette(BlackPalette(client_->palette()));
  setCentralWidget(client_);
  resize(kWindowWidth, kWindowHeight);

  // The client area that the window will have once it is laid out.
  const int width = kWindowWidth;
  const int height = kWindowHeight - menuBar()->sizeHint().height();

  // Before any control exists, so that its message has no owner.
  LoadSubstitutionTable();
  ResetClipboardMonitor(monitor_);
  CreateControls(width, height);
  // Installed only after CreateControls: a resize leads to ApplyLayout, which dereferences every
  // entry of controls_, and those are null until then.
  client_->installEventFilter(this);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &MainWindow::OnClipboardChange);
}

void MainWindow::BuildMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
          [this] { OnCommand(CMD_EXIT); });
  QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
  monitorAction_ =
      settings->addAction(QStringLiteral("Enable Clipboard Monitor"));
  monitorAction_->setCheckable(true);
  connect(monitorAction_, &QAction::triggered, this,
          [this] { OnCommand(CMD_CLIPBOARD_MONITOR); });
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("&About ...")), &QAction::triggered,
          this, [this] { OnCommand(CMD_ABOUT); });
  // Alt with the characters "?" and "/". A "?" comes with the Shift that
  // types it on most layouts, which some keyboard set-ups leave in the key's
  // modifiers: Alt+Shift+? is taken too. Where one press matches two of
  // these, Qt calls it ambiguous; all mean the same command.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::ALT | Qt::Key_Question),
        QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Question),
        QKeySequence(Qt::ALT | Qt::Key_Slash)}) {
    auto* shortcut = new QShortcut(keys, this);
    for (const auto signal :
         {&QShortcut::activated, &QShortcut::activatedAmbiguously}) {
      connect(shortcut, signal, this, [this] { OnCommand(CMD_ABOUT); });
    }
  }
}

void MainWindow::CreateControls(int width, int height) {
  const QFont font = ControlFont();

  textBox_ = new TextBoxEdit(client_);
  textBox_->setObjectName(QStringLiteral("TextBox"));
  textBox_->setStyleSheet(QStringLiteral("QPlainTextEdit {") + kEditStyle +
                          "}");
  textBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  textBox_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textBox_->verticalScrollBar()->setStyleSheet(QStringLiteral(
      "QScrollBar:vertical { background: #101010; width: 16px; }"
      "QScrollBar::handle:vertical { background: #606060; min-height: 20px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { background: #303030;"
      " height: 16px; }"));
  controls_[TEXT_BOX] = textBox_;

  // Relies on the button indices being contiguous and on kControlSpecs and controls_ sharing them.
  // A new button has to lie between READ_BUTTON and EXIT_BUTTON to be made here.
  for (std::size_t i = READ_BUTTON; i <= EXIT_BUTTON; ++i) {
    auto* button = new DrawnButton(ToQString(kControlSpecs[i].text), client_);
    button->setObjectName(ToQString(kControlSpecs[i].text));
    // Copied into the handler by value, since a click comes long after this loop variable has
    // gone.
    const std::uint16_t command = kControlSpecs[i].identifier;
    connect(button, &QAbstractButton::clicked, this,
            [this, command] { OnCommand(command); });
    controls_[i] = button;
  }

  auto* label = new QLabel(QStringLiteral("SPEED"), client_);
  label->setObjectName(QStringLiteral("SpeedLabel"));
  label->setStyleSheet(QStringLiteral("QLabel {") + kEditStyle + "}");
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  controls_[SPEED_LABEL] = label;

  speedBox_ = new QLineEdit(client_);
  speedBox_->setObjectName(QStringLiteral("SpeedBox"));
  speedBox_->setStyleSheet(QStringLiteral("QLineEdit {") + kEditStyle + "}");
  controls_[SPEED_BOX] = speedBox_;
  // Connected before the spin control is given the box, so any change of text made from then on is
  // published.
  connect(speedBox_, &QLineEdit::textChanged, this,
          [](const QString& text) { PublishSpeedText(ToU16(text)); });

  auto* spin = new SpeedSpin(speedBox_, client_);
  spin->setObjectName(QStringLiteral("SpeedSpin"));
  controls_[SPEED_SPIN] = spin;
  // textChanged fires only on a change, so the starting text is published by hand; otherwise
  // nothing would be published until the first edit.
  PublishSpeedText(ToU16(speedBox_->text()));

  // Every slot must be filled by now, as this loop and ApplyLayout use the pointers unchecked.
  for (QWidget* control : controls_) control->setFont(font);
  ApplyLayout(CreationLayout(width, height));
}

// Entry i of the layout belongs to entry i of controls_, in coordinates of the client area, which
// is the parent of the controls.
void MainWindow::ApplyLayout(const ControlLayout& layout) {
  for (std::size_t i = 0; i < CONTROL_COUNT; ++i) {
    const ControlRect& r = layout[i];
    // A negative size is taken as zero.
    controls_[i]->setGeometry(r.x, r.y, std::max(0, r.width),
                              std::max(0, r.height));
  }
}

// Only observes: the event still goes on to the client area, because the base class's result is
// returned.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) OnSize();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OnSize() {
  // Measures the client area rather than the window, whose height includes the menu bar.
  ApplyLayout(ResizeLayout(client_->width(), client_->height()));
}

void MainWindow::OnCommand(std::uint32_t command) {
  RunCommand(command, *this, monitor_);
}

std::uint32_t MainWindow::OnHandOver(std::uint32_t type,
                                     std::u16string_view text) {
  return HandleHandOver(type, text, *this);
}

std::u16string MainWindow::GetTextBoxText() { return textBox_->Text(); }

void MainWindow::SetTextBoxText(std::u16string_view text) {
  textBox_->SetText(text);
}

void MainWindow::ShowAboutBox() {
  // exec runs its own event loop, so this returns only once the box has been closed, while timers
  // and queued calls still run.
  AboutBox box(this);
  box.exec();
}

void MainWindow::DestroyMainWindow() {
  // No close event comes this way, so the window is hidden by hand. The object itself is not
  // deleted here.
  hide();
  OnDestroy();
}

// Queued, so the caller finishes its own work first and the destroy handling runs from the event
// loop. Qt drops the call if the window is deleted before then.
void MainWindow::PostDestroy() {
  QMetaObject::invokeMethod(this, &MainWindow::OnDestroy, Qt::QueuedConnection);
}

void MainWindow::ShowMonitorMenuState(std::uint32_t menuItemState) {
  // setChecked does not emit triggered, so showing the state here cannot start the monitor command
  // again.
  monitorAction_->setChecked(menuItemState == MONITOR_MENU_CHECKED);
}

void MainWindow::ShowMessage(std::u16string_view message) {
  QMessageBox box(QMessageBox::NoIcon, QString(), ToQString(message),
                  QMessageBox::Ok, this);
  box.exec();
}

void MainWindow::OnClipboardChange() {
  // The main window itself never writes the clipboard, so no change is its
  // own; one made in the TextBox is taken like any other.
  if (!ShouldCopyClipboardChange(monitor_, /*ownerIsMainWindow=*/false)) {
    return;
  }
  // The clipboard owns this object and may replace it at the next change, so the text is copied
  // out at once and the pointer is not kept.
  const QMimeData* content =
      QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // No text (a picture, or the owner has gone): the TextBox keeps its text.
  if (content == nullptr || !content->hasText()) return;
  const std::u16string text = ToU16(content->text());
  SetTextBoxText(ClipboardTextForTextBox(text));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  OnDestroy();
}

void MainWindow::OnDestroy() {
  // More than one way of ending can reach this, such as a posted destroy followed by a close.
  // Without the flag the signal would be emitted twice.
  if (destroyHandled_) return;
  destroyHandled_ = true;
  // Cut off first, so that no later clipboard change writes to the TextBox while the program is
  // ending.
  disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
  // Emitted before the loop is told to stop, so directly connected slots have run by then.
  emit destroyedHandlingDone();
  QCoreApplication::exit(0);
}
