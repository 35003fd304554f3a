// espeak-ng's phonemes for a text in its Japanese voice, for tests that
// check that a reading never makes espeak-ng fall back to English (its
// "Chinese letter" and "Japanese letter" show as "(en)" in the phonemes).
#pragma once

#include <optional>
#include <string>

// Null when espeak-ng or its Japanese voice cannot be loaded.
std::optional<std::string> JapanesePhonemes(const std::string& kana);
