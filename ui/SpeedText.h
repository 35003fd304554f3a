// The SpeedBox text as the speech worker sees it: the user-interface thread
// publishes each new text, and the worker reads the latest one without
// asking the window.
#pragma once

#include <string>
#include <string_view>

void PublishSpeedText(std::u16string_view text);
std::u16string PublishedSpeedText();
