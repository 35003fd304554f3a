// Removal of CR LF line breaks and katakana middle dots from a text before it
// is spoken.
#pragma once

#include <string>

// Cleans `text` in place by the scanning rule: an index runs from the front;
// at each place a CR LF pair that ends there is removed, then a middle dot
// (U+30FB) now standing there is removed, and the index moves on by one
// whatever was removed. Hence every second pair of a run of CR LF pairs and
// every second dot of a run of dots stays. Runs in time linear in the length.
void CleanSpeechText(std::u16string& text);
