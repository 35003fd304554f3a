/*
 * Turns the bytes of a dictionary file into user words, whichever of three forms it has. The bytes
 * first become UTF-8, then the form is guessed from the content alone: a leading brace or bracket
 * means JSON, a tab in the first word line means IME text, and the rest goes to
 * ParseUserDictionary. The JSON and IME paths put each word through CheckUserWord and record a
 * rejected one as a problem, so one bad entry does not stop the import. Only undecodable text or
 * broken JSON makes the whole import fail.
 */
#include "speech/japanese/reading/userdict/UserDictionaryImport.h"

#include <utf8.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "speech/japanese/reading/KanaRules.h"

namespace {

// The contents as UTF-8, from UTF-8 or from UTF-16 with a byte order mark.
bool DecodeText(std::string_view bytes, std::string& text) {
  const bool littleEndian = bytes.starts_with("\xFF\xFE");
  if (littleEndian || bytes.starts_with("\xFE\xFF")) {
    std::u16string units;
    // Starts after the two-byte mark and takes whole pairs, so an odd last byte is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      // The bytes 42 30 in little-endian order give 0x42 | 0x30 << 8 = 0x3042 (あ). Going through
      // unsigned char keeps bytes from 0x80 up from being sign-extended into the other half.
      units += static_cast<char16_t>(littleEndian ? first | second << 8
                                                  : first << 8 | second);
    }
    try {
      text.clear();
      // Throws on an unpaired surrogate, which the catch turns into a failed decode.
      utf8::utf16to8(units.begin(), units.end(), std::back_inserter(text));
    } catch (const utf8::exception&) {
      return false;
    }
    return true;
  }
  // Left in, the mark would hide a leading brace from the form check and stick to the first field.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!utf8::is_valid(bytes.begin(), bytes.end())) return false;
  text = bytes;
  return true;
}

// A field that is missing or not a string reads as empty, so a get of the wrong type cannot throw
// here.
std::string StringField(const nlohmann::json& word, const char* name) {
  const auto field = word.find(name);
  return field != word.end() && field->is_string() ? field->get<std::string>()
                                                   : std::string();
}

// VOICEVOX's parts of speech (naist-jdic's fields) as ours.
std::string PartOfSpeechFromVoicevox(const nlohmann::json& word) {
  const std::string detail1 = StringField(word, "part_of_speech_detail_1");
  const std::string detail2 = StringField(word, "part_of_speech_detail_2");
  const std::string detail3 = StringField(word, "part_of_speech_detail_3");
  // The details narrow step by step: 固有名詞, 人名, 姓 gives 姓, while 固有名詞, 人名 with another third detail
  // stays 人名.
  if (detail1 == "固有名詞") {
    if (detail2 == "人名") {
      return detail3 == "姓" || detail3 == "名" ? detail3 : "人名";
    }
    if (detail2 == "地域") return "地名";
    if (detail2 == "組織") return "組織";
    return "固有名詞";
  }
  if (detail1 == "サ変接続") return "サ変名詞";
  if (detail1 == "接尾") return "接尾辞";
  // Common nouns, and verbs and adjectives, which are kept as written (a
  // noun of the same reading and accent).
  return "名詞";
}

void ImportVoicevox(const nlohmann::json& document, ImportedWords& imported) {
  imported.format = "VOICEVOX JSON";
  std::size_t number = 0;
  // Iterating an object visits its values, so words by id and words in a list take the same path.
  // The library sorts object keys by default, so "word 3" is then the third by key, not by place
  // in the file.
  for (const nlohmann::json& entry : document) {
    ++number;
    const std::string name = "word " + std::to_string(number);
    if (!entry.is_object()) {
      imported.problems.push_back({0, name + ": not a word object"});
      continue;
    }
    UserWord word;
    // VOICEVOX keeps surfaces in full-width letters (ｔａｌｖｏｒｏ): they
    // are kept as the reading step folds them (talvoro).
    const std::u32string folded = SurfaceKey(StringField(entry, "surface"));
    utf8::unchecked::utf32to8(folded.begin(), folded.end(),
                              std::back_inserter(word.surface));
    word.reading = StringField(entry, "pronunciation");
    const auto accent = entry.find("accent_type");
    const auto priority = entry.find("priority");
    // The accent is required, but a missing or non-integer priority just leaves UserWord's
    // default.
    if (accent == entry.end() || !accent->is_number_integer()) {
      imported.problems.push_back(
          {0, name + " (" + word.surface + "): no accent_type"});
      continue;
    }
    word.accent = accent->get<int>();
    if (priority != entry.end() && priority->is_number_integer()) {
      word.priority = priority->get<int>();
    }
    word.partOfSpeech = PartOfSpeechFromVoicevox(entry);
    if (std::optional<std::string> problem = CheckUserWord(word)) {
      imported.problems.push_back(
          {0, name + " (" + word.surface + "): " + *problem});
      continue;
    }
    imported.words.push_back(std::move(word));
  }
}

// Empty fields are kept, so positions hold: "a TAB TAB b" gives "a", "" and "b". There is at least
// one field even for an empty line, and the views point into the caller's text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return fields;
}

std::string Katakana(std::string_view hiragana) {
  std::string katakana;
  for (auto it = hiragana.begin(); it != hiragana.end();) {
    // The unchecked calls rely on DecodeText having validated the text; cutting at tabs and line
    // breaks cannot split a UTF-8 character.
    utf8::unchecked::append(ToKatakana(utf8::unchecked::next(it)),
                            std::back_inserter(katakana));
  }
  return katakana;
}

// An IME's part of speech as ours; empty for the kinds whose reading is
// what is typed rather than what is said.
std::string PartOfSpeechFromIme(std::string_view name) {
  // The empty result makes ImportImeText report the word instead of importing it.
  if (name == "短縮よみ" || name == "顔文字" || name == "記号") return {};
  for (std::string_view same :
       {"人名", "姓", "名", "地名", "組織", "固有名詞"}) {
    if (name == same) return std::string(same);
  }
  if (name == "名詞サ変" || name == "さ変名詞") return "サ変名詞";
  if (name.starts_with("接尾")) return "接尾辞";
  return "名詞";
}

void ImportImeText(std::string_view text, ImportedWords& imported) {
  imported.format = "IME text";
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before the skips below, so problems give the real line of the file.
    ++number;
    // A carriage return left on the last field would defeat the exact matches: 姓 would end up as
    // 名詞.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // "!" starts the header lines of Microsoft IME's export.
    if (line.empty() || line.front() == '!' || line.front() == '#') continue;
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() < 2) {
      imported.problems.push_back({number, "expected reading TAB word"});
      continue;
    }
    UserWord word;
    word.reading = Katakana(fields[0]);
    word.surface = fields[1];
    word.accent = kEngineAccent;
    word.partOfSpeech =
        PartOfSpeechFromIme(fields.size() > 2 ? fields[2] : "名詞");
    if (word.partOfSpeech.empty()) {
      // Reading fields[2] is in range: without a third field the part is 名詞, which does not map to
      // empty.
      imported.problems.push_back(
          {number, std::string(fields[2]) + " " + word.surface +
                       ": its reading is what is typed, not what is said"});
      continue;
    }
    if (std::optional<std::string> problem = CheckUserWord(word)) {
      imported.problems.push_back({number, std::move(*problem)});
      continue;
    }
    imported.words.push_back(std::move(word));
  }
}

// The first line that is neither blank nor a comment (# or !).
std::string_view FirstWordLine(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A line of only spaces and tabs counts as blank, so its tabs do not pass for IME text.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line[first] != '#' &&
        line[first] != '!') {
      return line;
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

bool ImportUserWords(std::string_view contents, ImportedWords& imported,
                     std::string& error) {
  // Clears what an earlier call left, so a failed import returns no words.
  imported = ImportedWords{};
  std::string text;
  if (!DecodeText(contents, text)) {
    error = "the file is not UTF-8 or UTF-16 text";
    return false;
  }
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos &&
      (text[first] == '{' || text[first] == '[')) {
    // With exceptions off, a syntax error comes back as a discarded value.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
      error = "the file is not valid JSON";
      return false;
    }
    // One word on its own, or words by id or in a list.
    if (document.is_object() && document.contains("surface")) {
      // Wrapped in a list because iterating the word itself would visit its fields and report each
      // as not a word object.
      ImportVoicevox(nlohmann::json::array({document}), imported);
    } else {
      ImportVoicevox(document, imported);
    }
    return true;
  }
  // With no word line the view is empty, no tab is found, and the text goes on to the CSV parser.
  if (FirstWordLine(text).find('\t') != std::string_view::npos) {
    ImportImeText(text, imported);
    return true;
  }
  imported.format = "Talvoro CSV";
  UserDictionaryContents parsed = ParseUserDictionary(text);
  imported.words = std::move(parsed.words);
  imported.problems = std::move(parsed.problems);
  return true;
}
