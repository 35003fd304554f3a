/*
 * Turns KANJIDIC's EUC-JP lines into a map from kanji to one katakana reading. LoadKanjidic takes
 * in the whole file and hands each line to ParseKanjidicLine, which walks the space-separated
 * fields and lets FieldKana decide which of them are kana. Lines that give no entry are passed
 * over, and an unreadable file gives an empty map.
 */
#include "speech/japanese/reading/KanjiReadings.h"

#include "speech/japanese/data/RegularFile.h"

namespace {

// Debian's file is 1.2 MB.
constexpr std::size_t kLongestKanjidic = 16 << 20;

// An EUC-JP kana as a katakana code point, or 0 (row 4 hiragana, row 5
// katakana).
char32_t KanaOf(unsigned char row, unsigned char cell) {
  if (cell < 0xA1 || cell > 0xF6) return 0;
  // Both rows list their kana in Unicode's order, so one offset serves: あ is A4 A2, which gives ァ
  // + 1 = ア. Hiragana end at F3 (ん), katakana at F6 (ヶ).
  if (row == 0xA4 && cell <= 0xF3) return U'ァ' + (cell - 0xA1);
  if (row == 0xA5) return U'ァ' + (cell - 0xA1);
  if (row == 0xA1 && cell == 0xBC) return U'ー';
  return 0;
}

// The kana of one reading field, up to the okurigana mark "." ("-" marks
// of prefixes and suffixes are skipped). Empty when the field is not kana.
std::u32string FieldKana(std::string_view field, bool& katakana) {
  std::u32string kana;
  katakana = !field.empty() && static_cast<unsigned char>(field[0]) == 0xA5;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(field[i]);
    if (byte == '.') break;
    if (byte == '-') continue;
    // One ASCII byte or a lone last byte rejects the whole field, which is how index codes such as
    // "S7" are told from readings.
    if (byte < 0x80 || i + 1 >= field.size()) return {};
    const char32_t c = KanaOf(byte, static_cast<unsigned char>(field[i + 1]));
    if (c == 0) return {};
    kana += c;
    ++i;
  }
  return kana;
}

}  // namespace

std::optional<KanjiReading> ParseKanjidicLine(std::string_view line) {
  if (line.empty() || line[0] == '#') return std::nullopt;
  KanjiReading result;
  std::u32string kun;
  std::size_t start = 0;
  bool first = true;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = line.substr(start, end - start);
    // After the last field this lies past the end of the line, which ends the loop.
    start = end + 1;
    if (first) {
      first = false;  // the kanji itself, in EUC-JP; its code point follows
      continue;
    }
    if (field.empty()) continue;
    if (field[0] == '{' || field == "T1" || field == "T2") break;
    if (field[0] == 'U' && result.kanji == 0) {
      char32_t code = 0;
      for (char c : field.substr(1)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        // Testing `code` before it grows keeps the multiplication within 32 bits. "U4e9c" runs
        // through 4, 0x4E, 0x4E9 to 0x4E9C.
        if (digit < 0 || code > 0x10FFFF) return std::nullopt;
        code = code * 16 + static_cast<char32_t>(digit);
      }
      result.kanji = code;
      continue;
    }
    bool katakana = false;
    std::u32string kana = FieldKana(field, katakana);
    if (kana.empty()) continue;
    if (katakana) {
      result.reading = std::move(kana);
      // The code point must stand before the readings: leaving the loop without it drops the line.
      break;  // the first on reading
    }
    if (kun.empty()) kun = std::move(kana);
  }
  // A kun reading counts only when no on reading was found, wherever it stood on the line.
  if (result.reading.empty()) result.reading = std::move(kun);
  if (result.kanji == 0 || result.reading.empty()) return std::nullopt;
  return result;
}

std::unordered_map<char32_t, std::u32string> LoadKanjidic(const char* path) {
  std::unordered_map<char32_t, std::u32string> readings;
  std::string problem;
  const std::optional<std::string> file =
      ReadRegularFile(path, kLongestKanjidic, problem);
  if (!file) return readings;
  std::string_view rest = *file;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (std::optional<KanjiReading> entry =
            ParseKanjidicLine(rest.substr(0, end))) {
      // emplace keeps the first entry when a kanji comes twice.
      readings.emplace(entry->kanji, std::move(entry->reading));
    }
    // A last line without a line break has been parsed by now, as substr takes npos as "to the
    // end".
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return readings;
}
