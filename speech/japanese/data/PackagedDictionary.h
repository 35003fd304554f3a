// The record that the platform's package manager keeps of naist-jdic's
// files, against which DictionaryCheck checks them: dpkg's MD5 sums on
// Linux (speech/linux/data/DpkgDictionaryRecord.cpp); none on Windows,
// where the dictionary is ours, beside the program.
#pragma once

#include <optional>
#include <string>

#include "speech/japanese/data/RegularFile.h"

// Empty when naist-jdic's file `name` ("sys.dic"), open as `file`, matches
// the record; otherwise what is wrong with it. Nothing when there is no
// record of it (its structure is checked instead).
std::optional<std::string> CheckAgainstPackage(const RegularFile& file,
                                               const std::string& name);
