#include "speech/japanese/data/PackagedDictionary.h"

// Windows installs no package of naist-jdic: the copy beside the program is
// ours, and its structure is what is checked.
std::optional<std::string> CheckAgainstPackage(const RegularFile&,
                                               const std::string&) {
  return std::nullopt;
}
