// sd_talvoro: Talvoro as an output module of Speech Dispatcher. Started by
// speech-dispatcher as `sd_talvoro CONFIGFILE`, it speaks the module
// protocol on standard input and output; standard error is its log.
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "speechd/ModuleSettings.h"
#include "speechd/TalvoroModule.h"

int main(int argc, char** argv) {
  // A write to a speech-dispatcher that has gone fails instead of killing.
  signal(SIGPIPE, SIG_IGN);
  ModuleConfig config;
  if (argc > 1) {
    std::ifstream file(argv[1]);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    config = ParseModuleConfig(text);
  }
  TalvoroModule module(STDOUT_FILENO, config);
  module.Run(STDIN_FILENO);
  return 0;
}
