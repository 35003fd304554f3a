// Loading talvoro-say's speech module (SpeechCommands.h) with dlopen.
#include <dlfcn.h>

#include <filesystem>

#include "tools/SpeechCommands.h"

const SpeechCommands* LoadSpeechCommands(std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path beside =
      fs::read_symlink("/proc/self/exe", ignored).parent_path();
  // A package build looks in its library folder only, never in the tree
  // that built it.
  const fs::path folders[] = {
#ifndef TALVORO_PACKAGE_BUILD
      beside,
#endif
      TALVORO_SAY_MODULE_DIR};
  for (const fs::path& folder : folders) {
    const fs::path file = folder / TALVORO_SAY_MODULE_NAME;
    if (!fs::exists(file, ignored)) continue;
    void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
      error = dlerror();
      return nullptr;
    }
    using Entry = const SpeechCommands* (*)();
    auto entry =
        reinterpret_cast<Entry>(dlsym(module, "TalvoroSaySpeechCommands"));
    if (entry == nullptr) {
      error = dlerror();
      return nullptr;
    }
    return entry();  // the module stays loaded until the process ends
  }
  error = std::string(TALVORO_SAY_MODULE_NAME) + " is missing from " +
          TALVORO_SAY_MODULE_DIR;
  return nullptr;
}
