// Build-time tool: turns CLDR's Japanese emoji annotations (annotations/ja.xml
// and annotationsDerived/ja.xml) into the compact table that the reading
// step loads, one "sequence<TAB>name" line per emoji:
//   make_emoji_table OUT.txt ANNOTATIONS.xml [MORE.xml ...]
// Only the short names meant for speech (type="tts") are kept. Variation
// selectors are left out of the sequences (the reading step drops them
// before it looks), and so are sequences with a skin tone, which read as
// the emoji without one; so are ASCII signs. "旗: 日本" becomes "日本の旗";
// other "A: B" names become "A B".
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Skin tones U+1F3FB-U+1F3FF are F0 9F 8F BB-BF in UTF-8.
bool HasSkinTone(const std::string& utf8) {
  for (std::size_t i = 0; i + 3 < utf8.size(); ++i) {
    if (utf8.compare(i, 3, "\xF0\x9F\x8F") == 0 &&
        static_cast<unsigned char>(utf8[i + 3]) >= 0xBB &&
        static_cast<unsigned char>(utf8[i + 3]) <= 0xBF) {
      return utf8.size() > 4;  // a tone alone is kept
    }
  }
  return false;
}

std::string WithoutVariationSelectors(std::string utf8) {
  // U+FE0E and U+FE0F: EF B8 8E / EF B8 8F.
  for (const char* selector : {"\xEF\xB8\x8F", "\xEF\xB8\x8E"}) {
    for (std::size_t at; (at = utf8.find(selector)) != std::string::npos;) {
      utf8.erase(at, 3);
    }
  }
  return utf8;
}

std::string Unescape(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&amp;", "&"},
                                                          {"&lt;", "<"},
                                                          {"&gt;", ">"},
                                                          {"&quot;", "\""},
                                                          {"&apos;", "'"}};
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

std::string SpokenName(const std::string& name) {
  const std::string flag = "旗: ";
  if (name.rfind(flag, 0) == 0) return name.substr(flag.size()) + "の旗";
  std::string out = name;
  for (std::size_t at; (at = out.find(": ")) != std::string::npos;) {
    out.replace(at, 2, " ");
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_emoji_table OUT.txt ANNOTATIONS.xml...\n";
    return 2;
  }
  std::map<std::string, std::string> names;
  for (int a = 2; a < argc; ++a) {
    std::ifstream in(argv[a]);
    if (!in) {
      std::cerr << "make_emoji_table: cannot read " << argv[a] << "\n";
      return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
      // <annotation cp="😀" type="tts">にっこり笑う</annotation>
      const std::size_t cp = line.find("<annotation cp=\"");
      if (cp == std::string::npos ||
          line.find("type=\"tts\"") == std::string::npos) {
        continue;
      }
      const std::size_t start = cp + 16;
      const std::size_t quote = line.find('"', start);
      const std::size_t open = line.find('>', quote);
      const std::size_t close = line.find("</annotation>", open);
      if (quote == std::string::npos || open == std::string::npos ||
          close == std::string::npos) {
        continue;
      }
      const std::string sequence = WithoutVariationSelectors(
          Unescape(line.substr(start, quote - start)));
      const std::string name =
          SpokenName(Unescape(line.substr(open + 1, close - open - 1)));
      // ASCII signs and keycaps (#⃣) are read by the reading step's own
      // rules.
      if (sequence.empty() || name.empty() || HasSkinTone(sequence) ||
          static_cast<unsigned char>(sequence[0]) < 0x80) {
        continue;
      }
      names.emplace(sequence, name);  // the first file's name wins
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (const auto& [sequence, name] : names) {
    out << sequence << '\t' << name << '\n';
  }
  if (!out) {
    std::cerr << "make_emoji_table: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
