// talvoro-dict-compile SYSTEM-FOLDER SOURCE OUTPUT: compiles the CSV file
// SOURCE into the MeCab user dictionary OUTPUT against the system
// dictionary in SYSTEM-FOLDER, with libmecab's own compiler. A program of
// its own because that compiler prints its progress and ends its process
// on an error: the programs start it (DictionaryCompilerProcess.h) and read
// its exit status (0 when done) and its messages on standard error.
#include <mecab.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <filesystem>
#endif

namespace {

// `arguments`: this program's name and its three paths, in UTF-8.
int Compile(const std::vector<std::string>& arguments) {
  if (arguments.size() != 4) {
    std::fputs("usage: talvoro-dict-compile SYSTEM-FOLDER SOURCE OUTPUT\n",
               stderr);
    return 2;
  }
  std::vector<std::string> mecabArguments = {"mecab-dict-index",
                                             "-d",
                                             arguments[1],
                                             "-u",
                                             arguments[3],
                                             "-f",
                                             "utf-8",
                                             "-t",
                                             "utf-8",
                                             arguments[2]};
  std::vector<char*> mecabArgv;
  for (std::string& argument : mecabArguments) {
    mecabArgv.push_back(argument.data());
  }
  mecabArgv.push_back(nullptr);
  return mecab_dict_index(static_cast<int>(mecabArguments.size()),
                          mecabArgv.data()) == 0
             ? 0
             : 1;
}

}  // namespace

#ifdef _WIN32
// Windows hands a program its arguments in UTF-16 (main's would be in the
// ANSI code page, which lacks most of a Japanese path's characters); MeCab
// takes UTF-8 paths and opens them as UTF-16.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::u8string utf8 = std::filesystem::path(argv[i]).u8string();
    arguments.emplace_back(utf8.begin(), utf8.end());
  }
  return Compile(arguments);
}
#else
int main(int argc, char** argv) {
  return Compile(std::vector<std::string>(argv, argv + argc));
}
#endif
