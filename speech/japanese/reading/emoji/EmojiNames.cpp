#include "speech/japanese/reading/emoji/EmojiNames.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

std::u32string ToUtf32(std::string_view utf8) {
  std::u32string out;
  if (utf8::is_valid(utf8.begin(), utf8.end())) {
    utf8::unchecked::utf8to32(utf8.begin(), utf8.end(),
                              std::back_inserter(out));
  }
  return out;
}

}  // namespace

bool MayStartEmoji(char32_t c) {
  // Not currency signs (€5 is read as an amount), letterlike symbols and
  // number forms (℃, Ⅱ), enclosed numbers or box drawing: the reading
  // rules or the dictionary read those.
  if ((c >= 0x20A0 && c <= 0x20CF) ||
      (c >= 0x2100 && c <= 0x218F && c != 0x2122 && c != 0x2139) ||
      (c >= 0x2460 && c <= 0x24FF && c != 0x24C2) ||
      (c >= 0x2500 && c <= 0x259F)) {
    return false;
  }
  return c == 0xA9 || c == 0xAE || (c >= 0x203C && c <= 0x2BFF) ||
         c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299 ||
         (c >= 0x1F000 && c <= 0x1FAFF);
}

bool IsDecorationMark(char32_t c) {
  if (c < U'※' || c > 0x27BF) return false;  // the run loop asks often
  static constexpr std::u32string_view kMarks =
      U"★☆✩✪✫✬✭✮✯✰✦✧♪♫♬♩♡♥♤♧◆◇■□●○◎◯▲△▼▽◁▷◀▶※"
      U"→←↑↓⇒⇔⇐⇧⇩↔";
  return kMarks.find(c) != std::u32string_view::npos;
}

bool IsSkinTone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }

EmojiNames EmojiNames::Parse(std::string_view lines) {
  EmojiNames names;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    const std::string_view line = lines.substr(start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    std::u32string sequence = ToUtf32(line.substr(0, tab));
    std::u32string name = ToUtf32(line.substr(tab + 1));
    if (sequence.empty() || name.empty()) continue;
    names.longest_ = std::max(names.longest_, sequence.size());
    names.names_.emplace(std::move(sequence), std::move(name));
  }
  return names;
}

EmojiNames::Match EmojiNames::Find(std::u32string_view text) const {
  if (text.empty() || names_.empty()) return {};
  // The sequence without skin tones, and where each of its code points
  // ends in `text`.
  std::u32string bare;
  std::vector<std::size_t> endAt;
  for (std::size_t i = 0; i < text.size() && bare.size() < longest_; ++i) {
    if (IsSkinTone(text[i]) && !bare.empty()) {
      endAt.back() = i + 1;
      continue;
    }
    bare += text[i];
    endAt.push_back(i + 1);
  }
  for (std::size_t length = bare.size(); length > 0; --length) {
    const auto found = names_.find(bare.substr(0, length));
    if (found != names_.end()) {
      std::size_t used = endAt[length - 1];
      // Tones right after the last code point belong to it.
      while (used < text.size() && IsSkinTone(text[used])) ++used;
      return {used, found->second};
    }
  }
  return {};
}
