// The JapaneseReader a fuzz target reads every input with, made at its
// first use; the target stops at once when MeCab or naist-jdic cannot be
// loaded.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "speech/japanese/reading/JapaneseReading.h"

inline JapaneseReader& Reader() {
  static std::unique_ptr<JapaneseReader> reader = [] {
    std::string error;
    std::unique_ptr<JapaneseReader> created = JapaneseReader::Create(error);
    if (!created) {
      __builtin_printf("cannot load MeCab: %s\n", error.c_str());
      std::abort();
    }
    return created;
  }();
  return *reader;
}
