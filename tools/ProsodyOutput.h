// talvoro-say --prosody: the accent phrases of each line of a text in the
// standard notation (^ミ[ズヲ#マ[レ]ーシアカラ$).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Writes one notation line for each line of `text` (LF, CR LF or CR ends a
// line; an empty line gives an empty line). False with a message in
// `error` when the reading step cannot be loaded.
bool WriteProsody(std::u16string_view text, std::ostream& out,
                  std::string& error);
