// talvoro-say's commands that need the speech engine or the dictionaries
// (MeCab, HTS Engine,
// espeak-ng, PulseAudio and the libraries behind them, some 35 in all).
// They live in a module of their own, loaded only when one of them runs,
// so that a text rewrite (--print) loads none of those libraries.
#pragma once

#include <iostream>
#include <string>

#include "tools/Speaking.h"
#include "tools/UserDictionaryCommands.h"

// Exit codes of the command line itself, shared by both sides.
constexpr int kExitUsage = 2;

struct SpeechCommands {
  // --voices: lists the voices; the exit code.
  int (*listVoices)();
  // --voice NAME: 0 when the voice exists, otherwise the exit code after a
  // message on standard error.
  int (*checkVoice)(const std::string& name);
  // --reading and --prosody: the exit code.
  int (*printReading)(std::u16string text);
  int (*printProsody)(const std::u16string& text);
  // Speaks the text: the exit code.
  int (*speak)(const SpeakRequest& request);
  // --dictionary-*: the exit code.
  int (*dictionary)(const DictionaryCommand& command);
};

// The module's one entry point.
extern "C" const SpeechCommands* TalvoroSaySpeechCommands();

// Loads the module (beside talvoro-say in the build tree, in its library
// folder once installed); null, with `error`, when it cannot be loaded.
const SpeechCommands* LoadSpeechCommands(std::string& error);

// Ends what was written to standard output: 0, or 1 with a message when it
// could not be written (a full disk, a closed pipe).
inline int FinishOutput() {
  std::cout.flush();
  if (std::cout) return 0;
  std::cerr << "talvoro-say: cannot write to standard output\n";
  return 1;
}
