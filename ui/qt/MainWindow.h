// The black Talvoro window: the TextBox, six drawn command buttons, the
// speed controls and the menu. It decides nothing itself: layouts, button
// drawing, commands and the clipboard switch come from the ui core.
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ClipboardMonitor.h"
#include "ui/Commands.h"
#include "ui/Layout.h"

class QAction;
class QLabel;
class QLineEdit;
class DrawnButton;
class SpeedSpin;
class TextBoxEdit;

class MainWindow final : public QMainWindow, public MainWindowShell {
  Q_OBJECT

 public:
  // Builds the window as its creation handling does: loads the substitution
  // table first, then switches the clipboard monitor off, makes the ten
  // controls and starts watching the clipboard.
  MainWindow();

  // A command as a button or menu item gives it.
  void OnCommand(std::uint32_t command);
  // Text from a second start; see HandleHandOver.
  std::uint32_t OnHandOver(std::uint32_t type, std::u16string_view text);

  // MainWindowShell
  std::u16string GetTextBoxText() override;
  void SetTextBoxText(std::u16string_view text) override;
  void ShowAboutBox() override;
  void DestroyMainWindow() override;
  void PostDestroy() override;
  void ShowMonitorMenuState(std::uint32_t menuItemState) override;
  void ShowMessage(std::u16string_view message) override;

  QWidget* control(ControlIndex index) const { return controls_[index]; }
  QWidget* clientArea() const { return client_; }
  QAction* clipboardMonitorAction() const { return monitorAction_; }
  const ClipboardMonitor& clipboardMonitor() const { return monitor_; }

 signals:
  // The destroy handling has run: the event loop is told to end with 0.
  void destroyedHandlingDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void CreateControls(int width, int height);
  void ApplyLayout(const ControlLayout& layout);
  void OnSize();
  void OnClipboardChange();
  void OnDestroy();

  QWidget* client_ = nullptr;
  TextBoxEdit* textBox_ = nullptr;
  QLineEdit* speedBox_ = nullptr;
  std::array<QWidget*, CONTROL_COUNT> controls_{};
  QAction* monitorAction_ = nullptr;
  ClipboardMonitor monitor_;
  bool destroyHandled_ = false;
};
