// Web addresses and e-mail addresses read the way a listener wants them:
// the host as words (https://www.example.co.jp/news?id=3 イグザンプル ドット
// シーオー ドット ジェーピー), never the scheme, "www", port, path or query;
// an e-mail address by its parts with アット (info@example.com インフォ
// アット イグザンプル ドット コム).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using WordReading = std::function<std::u32string(std::u32string_view)>;

struct WebAddressReading {
  std::size_t length = 0;  // code points of the address; 0: none here
  // Code points of the part that is said: all of an e-mail address, a URL
  // up to the end of its host (the rest is silent).
  std::size_t spokenLength = 0;
  std::u32string kana;  // phrases separated by spaces
  // The same kana as words said one after another: each label, part of a
  // local part, ドット and アット (a spelled label is one: シー オー).
  std::vector<std::u32string> words;
};

// The web or e-mail address at the start of `text` (folded ASCII): one that
// starts with a scheme ("https://"), with "www.", a host ending in a
// well-known top-level domain (example.com, example.co.jp), or an e-mail
// address. `readWord` reads a word of Latin letters (a label's letters).
WebAddressReading ReadWebAddress(std::u32string_view text,
                                 const WordReading& readWord);
