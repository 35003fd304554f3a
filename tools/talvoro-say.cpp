// talvoro-say: Talvoro's command-line companion.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "substitution/ApplySubstitutions.h"
#include "tools/SubstitutionTableFile.h"
#include "tools/TextIo.h"

namespace {

constexpr int kExitUsage = 2;

struct Options {
  bool print = false;
  std::string table;
  bool noSubstitute = false;
  bool utf16 = false;
  std::vector<std::string> words;
};

// The table named by --table, else DataFile.ini in the working directory
// when there is one, else none.
std::optional<SubstitutionTable> LoadTable(const Options& options,
                                           bool& failed) {
  failed = false;
  if (options.noSubstitute) return std::nullopt;
  std::string path = options.table;
  if (path.empty()) {
    if (!std::filesystem::exists("DataFile.ini")) return std::nullopt;
    path = "DataFile.ini";
  }
  auto table = ReadSubstitutionTableFile(path);
  if (!table) {
    std::cerr << "talvoro-say: cannot read the substitution file " << path
              << '\n';
    failed = true;
  }
  return table;
}

std::u16string InputText(const Options& options, TextEncoding encoding) {
  if (options.words.empty()) return ReadAllText(std::cin, encoding);
  std::string joined;
  for (const std::string& word : options.words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return Utf8ToUtf16(joined);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Rewrites Japanese text through Talvoro's substitution table.\n"
      "The text is the arguments joined by single spaces, or standard input "
      "when there are none."};
  Options options;
  app.add_flag("--print", options.print,
               "Write the rewritten text to standard output");
  app.add_option("--table", options.table,
                 "Substitution file (default: DataFile.ini in the working "
                 "directory, when it exists)");
  app.add_flag("--no-substitute", options.noSubstitute,
               "Do not rewrite the text");
  app.add_flag("--utf16", options.utf16,
               "Standard input and output are raw UTF-16LE units, no BOM");
  app.add_option("text", options.words, "The text");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    app.exit(error);
    return kExitUsage;
  }

  if (!options.print) {
    std::cerr << "talvoro-say: nothing to do; use --print\n";
    return kExitUsage;
  }
  bool tableFailed = false;
  const auto table = LoadTable(options, tableFailed);
  if (tableFailed) return kExitUsage;

  const TextEncoding encoding =
      options.utf16 ? TextEncoding::Utf16Le : TextEncoding::Utf8;
  std::u16string text = InputText(options, encoding);
  if (table) text = ApplySubstitutions(text, *table);

  WriteText(std::cout, text, encoding);
  // Text from the arguments ends with a line break, as echo's does.
  if (!options.words.empty() && encoding == TextEncoding::Utf8) {
    std::cout << '\n';
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
