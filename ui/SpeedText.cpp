#include "ui/SpeedText.h"

#include <mutex>

namespace {

// Never destroyed: a speech worker may still read them while the process
// ends.
std::mutex& SpeedTextLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::u16string& SpeedTextValue() {
  static auto* text = new std::u16string(u"0");
  return *text;
}

}  // namespace

void PublishSpeedText(std::u16string_view text) {
  const std::lock_guard hold(SpeedTextLock());
  SpeedTextValue().assign(text);
}

std::u16string PublishedSpeedText() {
  const std::lock_guard hold(SpeedTextLock());
  return SpeedTextValue();
}
