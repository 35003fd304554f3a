/*
 * Initializes espeak-ng once per process, remembering failure, and joins the phonemes of each
 * clause with spaces.
 */
#include "speech/japanese/reading/tests/EspeakPhonemes.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>

std::optional<std::string> JapanesePhonemes(const std::string& kana) {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    ready = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 0, nullptr, 0) > 0 &&
            espeak_SetVoiceByName("ja") == EE_OK;
  });
  if (!ready) return std::nullopt;
  std::string phonemes;
  const void* text = kana.c_str();
  // Each call translates one clause and moves `text` past it; espeak-ng sets it to null at the
  // end.
  while (text) {
    const char* clause = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, 0);
    if (!clause) break;
    if (!phonemes.empty()) phonemes += ' ';
    phonemes += clause;
  }
  return phonemes;
}
