// talvoro-say's read-only loading of a substitution file: unlike the
// program, the tool never creates or locks DataFile.ini.
#pragma once

#include <optional>
#include <string>

#include "substitution/SubstitutionTable.h"

// The table in `path`, or nothing when the file cannot be read.
std::optional<SubstitutionTable> ReadSubstitutionTableFile(
    const std::string& path);
