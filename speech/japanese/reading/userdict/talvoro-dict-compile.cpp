// talvoro-dict-compile SYSTEM-FOLDER SOURCE OUTPUT: compiles the CSV file
// SOURCE into the MeCab user dictionary OUTPUT against the system
// dictionary in SYSTEM-FOLDER, with libmecab's own compiler. A program of
// its own because that compiler prints its progress and ends its process
// on an error: the programs start it (UserDictionaryCompiler.cpp) and read
// its exit status (0 when done) and its messages on standard error.
#include <mecab.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: talvoro-dict-compile SYSTEM-FOLDER SOURCE OUTPUT\n",
               stderr);
    return 2;
  }
  std::vector<std::string> arguments = {"mecab-dict-index",
                                        "-d",
                                        argv[1],
                                        "-u",
                                        argv[3],
                                        "-f",
                                        "utf-8",
                                        "-t",
                                        "utf-8",
                                        argv[2]};
  std::vector<char*> mecabArgv;
  for (std::string& argument : arguments) mecabArgv.push_back(argument.data());
  mecabArgv.push_back(nullptr);
  return mecab_dict_index(static_cast<int>(arguments.size()),
                          mecabArgv.data()) == 0
             ? 0
             : 1;
}
