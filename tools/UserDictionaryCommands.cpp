/*
 * Carries out one user dictionary command and turns its outcome into an exit code. The commands
 * that change the dictionary read the file as text, edit that text in memory and write it back
 * whole, so a failure before the write leaves the file as it was. Listing and checking parse the
 * same text and write nothing. Results go to standard output and errors to standard error, and a
 * command that gets through ends in `Finish`, which tells whether its output was really written.
 */
#include "tools/UserDictionaryCommands.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "speech/japanese/reading/userdict/UserDictionaryFile.h"
#include "speech/japanese/reading/userdict/UserDictionaryImport.h"
#include "speech/japanese/reading/userdict/UserDictionaryPath.h"

namespace {

constexpr int kExitBad = 2;

int Finish() {
  // Flushed before the test, since a full disk may show only when the buffered text is written
  // out.
  std::cout.flush();
  if (std::cout) return 0;
  std::cerr << "talvoro-say: cannot write to standard output\n";
  return 1;
}

// `missing` is not passed on; callers go by the returned success alone.
bool ReadDictionary(const std::filesystem::path& file, std::string& text) {
  bool missing = false;
  std::string error;
  if (ReadUserDictionaryFile(file, text, missing, error)) return true;
  std::cerr << "talvoro-say: cannot read the user dictionary " << file.string()
            << ": " << error << '\n';
  return false;
}

bool WriteDictionary(const std::filesystem::path& file, std::string_view text) {
  std::string error;
  if (WriteUserDictionaryFile(file, text, error)) return true;
  std::cerr << "talvoro-say: " << error << '\n';
  return false;
}

// `command.add` must hold three strings: the caller tests only that it is not empty, and they are
// indexed here unchecked.
int Add(const DictionaryCommand& command, const std::filesystem::path& file) {
  UserWord word;
  word.surface = command.add[0];
  word.reading = command.add[1];
  const std::string& accent = command.add[2];
  if (accent == "*") {
    word.accent = kEngineAccent;
  } else if (accent.empty() || accent.size() > 4 ||
             accent.find_first_not_of("0123456789") != std::string::npos) {
    std::cerr << "talvoro-say: the accent " << accent
              << " is not a number or *\n";
    return kExitBad;
  } else {
    // Cannot throw or overflow: the test above let through only one to four digits. "0012" gives
    // 12, while "-1" and "12345" were refused.
    word.accent = std::stoi(accent);
  }
  word.partOfSpeech = command.partOfSpeech;
  word.priority = command.priority;
  // Checked before the dictionary is read, so a bad word never touches the file.
  if (const std::optional<std::string> problem = CheckUserWord(word)) {
    std::cerr << "talvoro-say: " << word.surface << ": " << *problem << '\n';
    return kExitBad;
  }
  std::string text;
  if (!ReadDictionary(file, text)) return kExitBad;
  bool replaced = false;
  // `AddUserWord` runs before the write and sets `replaced`, which the message below relies on.
  if (!WriteDictionary(file, AddUserWord(text, word, replaced))) {
    return kExitBad;
  }
  std::cout << (replaced ? "replaced " : "added ") << FormatUserWord(word)
            << " in " << file.string() << '\n';
  return Finish();
}

int Remove(const DictionaryCommand& command,
           const std::filesystem::path& file) {
  std::string text;
  if (!ReadDictionary(file, text)) return kExitBad;
  std::size_t removed = 0;
  const std::string rest = RemoveUserWord(text, command.remove, removed);
  // Returns before the write, so a word that is not there leaves the file untouched and counts as
  // an error.
  if (removed == 0) {
    std::cerr << "talvoro-say: " << command.remove << " is not in "
              << file.string() << '\n';
    return kExitBad;
  }
  if (!WriteDictionary(file, rest)) return kExitBad;
  std::cout << "removed " << command.remove << " from " << file.string()
            << '\n';
  return Finish();
}

int List(const std::filesystem::path& file) {
  std::string text;
  if (!ReadDictionary(file, text)) return kExitBad;
  const UserDictionaryContents contents = ParseUserDictionary(text);
  // Bad lines go to standard error, keeping standard output to words alone, and do not change the
  // exit code; `Check` is the command that fails on them.
  for (const UserDictionaryProblem& problem : contents.problems) {
    std::cerr << DescribeProblem(file, problem) << '\n';
  }
  for (const UserWord& word : contents.words) {
    std::cout << FormatUserWord(word) << '\n';
  }
  return Finish();
}

int Check(const std::filesystem::path& file) {
  std::string text;
  if (!ReadDictionary(file, text)) return kExitBad;
  const UserDictionaryContents contents = ParseUserDictionary(text);
  for (const UserDictionaryProblem& problem : contents.problems) {
    std::cout << DescribeProblem(file, problem) << '\n';
  }
  const std::size_t bad = contents.problems.size();
  std::cout << file.string() << ": " << contents.words.size() << " words, "
            << bad << (bad == 1 ? " bad line\n" : " bad lines\n");
  const int written = Finish();
  // A failed output (1) outranks bad lines (2), as the report itself may then be incomplete.
  return written != 0 ? written : contents.problems.empty() ? 0 : kExitBad;
}

int Import(const DictionaryCommand& command,
           const std::filesystem::path& file) {
  std::ifstream in(command.import, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // `in` fails here when the file could not be opened. An empty file sets the failure on `bytes`
  // instead, so it goes on to the importer as an empty string.
  if (!in) {
    std::cerr << "talvoro-say: cannot read " << command.import << '\n';
    return kExitBad;
  }
  ImportedWords imported;
  std::string error;
  if (!ImportUserWords(bytes.str(), imported, error)) {
    std::cerr << "talvoro-say: " << command.import << ": " << error << '\n';
    return kExitBad;
  }
  // Entries with problems are reported and left out; the remaining words are still imported.
  for (const UserDictionaryProblem& problem : imported.problems) {
    std::cerr << DescribeProblem(command.import, problem) << '\n';
  }
  std::string text;
  if (!ReadDictionary(file, text)) return kExitBad;
  std::size_t replacedCount = 0;
  for (const UserWord& word : imported.words) {
    bool replaced = false;
    // Each word is added to the text the one before it left, and the file is written once after
    // the loop, so a failure part way cannot leave half an import.
    text = AddUserWord(text, word, replaced);
    if (replaced) ++replacedCount;
  }
  // With no words to import the file is not written at all, but the summary still appears.
  if (!imported.words.empty() && !WriteDictionary(file, text)) return kExitBad;
  std::cout << "imported " << imported.words.size() << " words ("
            << replacedCount << " replaced, " << imported.problems.size()
            << " left out) from " << command.import << " (" << imported.format
            << ") into " << file.string() << '\n';
  return Finish();
}

}  // namespace

// The first command found in the order add, remove, import, check is run and the others are
// ignored. Listing is what remains, so `command.list` is not looked at here.
int RunDictionaryCommand(const DictionaryCommand& command) {
  const std::filesystem::path file = UserDictionaryPath();
  if (file.empty()) {
    std::cerr << "talvoro-say: no place for the user dictionary: neither "
                 "XDG_DATA_HOME nor HOME is set\n";
    return kExitBad;
  }
  if (!command.add.empty()) return Add(command, file);
  if (!command.remove.empty()) return Remove(command, file);
  if (!command.import.empty()) return Import(command, file);
  if (command.check) return Check(file);
  return List(file);
}
