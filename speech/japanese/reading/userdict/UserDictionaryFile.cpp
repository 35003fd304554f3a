/*
 * Reads, edits and writes the user dictionary, a text file with one word to a line and # comments.
 * Parsing collects the good words and a list of problems side by side, so one bad line does not
 * cost the user the others. Adding and removing work on the text instead, which keeps comments,
 * blank lines and faulty lines of other words. Both ways compare words by SurfaceKey, so they
 * agree on which lines mean the same word. The edits only return new text; storing it takes a call
 * to WriteUserDictionaryFile.
 */
#include "speech/japanese/reading/userdict/UserDictionaryFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Calls `visit(line, number)` for each line of `text` without its line end.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  // The mark would otherwise become part of the first surface. As it is not passed to `visit`,
  // edited text comes out without it.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(3);
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    visit(line, ++number);
    // A last line without a line end is still visited, while a final '\n' does not add an empty
    // line: "a\nb" and "a\nb\n" both give two.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

bool IsWordLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  return !trimmed.empty() && trimmed.front() != '#';
}

// Empty fields are kept, so that positions hold: "a,,b" gives three fields and "a," two. The views
// point into `line`'s text.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return fields;
}

bool ParseNumber(std::string_view text, int& value) {
  // Four digits at most, so the value stays within 9999 and cannot overflow; signs are refused
  // too. On failure `value` may already be changed, so callers drop the word.
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The word of a line, or the problem with it.
std::optional<std::string> ParseLine(std::string_view line, UserWord& word) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() < 3) {
    return "expected surface,reading,accent[,part of speech[,priority]]";
  }
  if (fields.size() > 5) return "more than five fields";
  word.surface = fields[0];
  word.reading = fields[1];
  if (fields[2] == "*") {
    word.accent = kEngineAccent;
  } else if (!ParseNumber(fields[2], word.accent)) {
    return "the accent " + std::string(fields[2]) + " is not a number or *";
  }
  // Fields left out keep UserWord's defaults. An empty part of speech is accepted here, but an
  // empty priority after a fourth comma is a problem.
  if (fields.size() > 3) word.partOfSpeech = fields[3];
  if (fields.size() > 4 && !ParseNumber(fields[4], word.priority)) {
    return "the priority " + std::string(fields[4]) + " is not a number";
  }
  return CheckUserWord(word);
}

// Needs no valid line: without a comma the whole line is the surface, so the edits also find a
// word whose line does not parse.
std::u32string LineSurfaceKey(std::string_view line) {
  return SurfaceKey(Trim(line.substr(0, line.find(','))));
}

}  // namespace

UserDictionaryContents ParseUserDictionary(std::string_view text) {
  UserDictionaryContents contents;
  // Maps to an index in `words` and `lines`, which run in parallel and must grow together.
  std::map<std::u32string, std::size_t> wordOf;  // by surface key
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    if (!IsWordLine(line)) return;
    UserWord word;
    if (std::optional<std::string> problem = ParseLine(line, word)) {
      contents.problems.push_back({number, std::move(*problem)});
      return;
    }
    const std::u32string key = SurfaceKey(word.surface);
    if (const auto earlier = wordOf.find(key); earlier != wordOf.end()) {
      const std::size_t index = earlier->second;
      contents.problems.push_back(
          {contents.lines[index], word.surface + " is given again on line " +
                                      std::to_string(number) +
                                      ", which is used"});
      contents.words[index] = std::move(word);
      contents.lines[index] = number;
      return;
    }
    wordOf.emplace(key, contents.words.size());
    contents.words.push_back(std::move(word));
    contents.lines.push_back(number);
  });
  return contents;
}

std::string FormatUserWord(const UserWord& word) {
  std::string line =
      word.surface + ',' + word.reading + ',' +
      (word.accent == kEngineAccent ? std::string("*")
                                    : std::to_string(word.accent));
  // Fields go by position, so a priority other than the default needs the part of speech before
  // it, even an empty one: "surface,reading,0,,7".
  if (!word.partOfSpeech.empty() || word.priority != kDefaultPriority) {
    line += ',' + word.partOfSpeech;
  }
  if (word.priority != kDefaultPriority) {
    line += ',' + std::to_string(word.priority);
  }
  return line;
}

std::string AddUserWord(std::string_view text, const UserWord& word,
                        bool& replaced) {
  replaced = false;
  const std::u32string key = SurfaceKey(word.surface);
  std::string result;
  ForEachLine(text, [&](std::string_view line, std::size_t) {
    if (IsWordLine(line) && LineSurfaceKey(line) == key) {
      // The first line of the word is rewritten in place and further ones are dropped, since the
      // last one would win when parsed.
      if (replaced) return;  // one line for the word
      replaced = true;
      result += FormatUserWord(word) + '\n';
      return;
    }
    // Each line is written back with '\n' alone, so "\r\n" line ends become "\n".
    result.append(line) += '\n';
  });
  if (!replaced) result += FormatUserWord(word) + '\n';
  return result;
}

std::string RemoveUserWord(std::string_view text, std::string_view surface,
                           std::size_t& removed) {
  // Counts lines, not words, so a word given twice yields 2; 0 tells the caller that the text held
  // no such word.
  removed = 0;
  const std::u32string key = SurfaceKey(Trim(surface));
  std::string result;
  ForEachLine(text, [&](std::string_view line, std::size_t) {
    if (IsWordLine(line) && LineSurfaceKey(line) == key) {
      ++removed;
      return;
    }
    result.append(line) += '\n';
  });
  return result;
}

std::string DescribeProblem(const std::filesystem::path& file,
                            const UserDictionaryProblem& problem) {
  std::string text = file.string();
  if (problem.line > 0) text += ':' + std::to_string(problem.line);
  return text + ": " + problem.message;
}

bool ReadUserDictionaryFile(const std::filesystem::path& file,
                            std::string& text, bool& missing,
                            std::string& error) {
  text.clear();
  std::error_code code;
  // Missing means that the look-up itself worked and found nothing; that is a success with empty
  // text. If the look-up fails, the code goes on, and opening the file gives the reason.
  missing = !std::filesystem::exists(file, code) && !code;
  if (missing) return true;
  // Tested apart because some platforms let a folder be opened as a stream.
  if (std::filesystem::is_directory(file, code)) {
    error = "it is a folder";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return false;
  }
  text = std::move(contents).str();
  return true;
}

bool WriteUserDictionaryFile(const std::filesystem::path& file,
                             std::string_view text, std::string& error) {
  std::error_code code;
  // A failure here is not reported at once: the temporary file then cannot be opened, and that
  // error is returned.
  std::filesystem::create_directories(file.parent_path(), code);
  // The text goes to a file beside the real one, which the rename then replaces, so a failed write
  // leaves the old dictionary as it was.
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk shows in the test below; it also has to come
    // before the rename, as Windows may refuse to move an open file.
    out.close();
    if (!out) {
      error =
          "cannot write " + temporary.string() + ": " + std::strerror(errno);
      std::filesystem::remove(temporary, code);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, code);
  if (code) {
    // The message is taken before the clean-up, which reuses `code`.
    error = "cannot replace " + file.string() + ": " + code.message();
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}
