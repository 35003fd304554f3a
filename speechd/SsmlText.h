// What a message in SSML says: its text, cut where its <mark/> elements
// stand. A well-formed message is read by libxml2; one that is not is read
// by a forgiving rule that keeps every character of text and drops what
// looks like markup, so that nothing of it is lost and no tag is spoken.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SpokenPiece {
  std::u16string text;
  // The marks reached when this piece has been spoken, in order.
  std::vector<std::string> marksAfter;
};

// Never empty: a message without marks is one piece. Invalid UTF-8 is read
// as U+FFFD.
std::vector<SpokenPiece> ReadSsml(std::string_view ssml);

// The text of plain or broken markup: tags, comments and declarations
// dropped, the five XML entities and character references decoded, other
// entity references dropped; a '<' or '&' that starts none of these is
// text. <mark name="..."/> still cuts the text.
std::vector<SpokenPiece> ReadMalformedSsml(std::string_view ssml);
