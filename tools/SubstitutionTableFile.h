// talvoro-say's read-only loading of a substitution file: unlike the
// program, the tool never creates or locks DataFile.ini.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "substitution/SubstitutionTable.h"

// The table in `path`, or nothing when the file cannot be read. A file
// that looks like UTF-8 text is parsed all the same (as the program would),
// with a warning on standard error that its patterns will not match.
std::optional<SubstitutionTable> ReadSubstitutionTableFile(
    const std::string& path);

// Whether `bytes` are plainly UTF-8 text and not UTF-16 little-endian: a
// UTF-8 byte order mark, or line ends CR LF as single bytes and never as
// UTF-16 units.
bool LooksLikeUtf8Text(std::string_view bytes);
