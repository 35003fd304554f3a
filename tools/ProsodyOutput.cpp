/*
 * Cuts a text into lines and streams the accent phrases of each through a fresh notation writer to
 * the output. The reader is made once and serves all lines; without it nothing is written.
 */
#include "tools/ProsodyOutput.h"

#include <memory>

#include "speech/japanese/reading/JapaneseReading.h"

bool WriteProsody(std::u16string_view text, std::ostream& out,
                  std::string& error) {
  std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
  if (!reader) return false;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of(u"\r\n");
    const std::u16string_view line = text.substr(0, end);
    // Written piece by piece: a long line's phrases are never all held.
    ProsodyNotationWriter notation;
    reader->ForEachAccentPhrasePiece(line,
                                     [&](std::vector<AccentPhrase>&& phrases) {
                                       out << notation.Add(phrases);
                                       return static_cast<bool>(out);
                                     });
    out << notation.Finish() << '\n';
    // Must come before the step below: `npos` + 1 wraps to 0, which would remove nothing and loop
    // forever.
    if (end == std::u16string_view::npos) break;
    const bool crlf =
        text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
    // "a\r\nb" has `end` 1 and drops 3 units, leaving "b". "a\n" leaves nothing, so a final line
    // end adds no empty line.
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return true;
}
