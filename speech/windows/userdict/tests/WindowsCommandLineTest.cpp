// The compiler's command line is split back into exactly its arguments by
// the platform's own rules (CommandLineToArgvW, which the C runtime's
// wmain follows).
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/windows/userdict/WindowsCommandLine.h"

namespace {

std::vector<std::wstring> Split(const std::wstring& line) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> arguments(argv, argv + count);
  LocalFree(argv);
  return arguments;
}

TEST(WindowsCommandLine, EachArgumentIsSplitBackAsItWas) {
  const std::vector<std::filesystem::path> arguments = {
      L"plain",
      L"",
      L"C:\\Users\\藍子\\AppData\\Local\\Talvoro\\user dictionary",
      L"C:\\Program Files\\Talvoro 辞書\\",  // a folder: trailing backslash
      L"\\\\server\\share\\a b\\\\",
      L"say \"hi\"",
      L"back\\\"slash quote",
      L"tab\there",
      L"no\\space\\\\",
  };
  const std::wstring program = L"C:\\Program Files\\Talvoro\\compile.exe";
  const std::vector<std::wstring> split =
      Split(CommandLine(program, arguments));
  ASSERT_EQ(split.size(), arguments.size() + 1);
  EXPECT_EQ(split[0], program);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    EXPECT_EQ(split[i + 1], arguments[i].wstring()) << i;
  }
}

}  // namespace
