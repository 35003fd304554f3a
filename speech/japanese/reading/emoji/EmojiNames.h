// Emoji read by their Japanese short names from Unicode CLDR (😂 嬉し泣き,
// 🇯🇵 日本の旗), from the table that the build makes of CLDR's annotations
// (emoji/MakeEmojiTable.cpp). Decoration marks (★ ♪ ※) are not read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// Code points that may start an emoji or a symbol of the table:
// pictographs, dingbats, arrows, flags' regional indicators, © ®.
bool MayStartEmoji(char32_t c);

// Marks that only decorate (★★★, ♪, ※, ♡, →): not read at all.
bool IsDecorationMark(char32_t c);

// Skin tones U+1F3FB-U+1F3FF: an emoji with one reads as the emoji.
bool IsSkinTone(char32_t c);

class EmojiNames {
 public:
  // From "sequence<TAB>name" lines (the build's emoji-ja.txt).
  static EmojiNames Parse(std::string_view lines);

  struct Match {
    std::size_t length = 0;  // code points used, skin tones included
    std::u32string_view name;
  };
  // The longest emoji at the start of `text` (variation selectors already
  // removed; skin tones are skipped over); length 0 when none.
  Match Find(std::u32string_view text) const;

  bool Empty() const { return names_.empty(); }

 private:
  std::unordered_map<std::u32string, std::u32string> names_;
  std::size_t longest_ = 0;
};
