#include "speech/windows/userdict/WindowsCommandLine.h"

std::wstring QuotedArgument(std::wstring_view argument) {
  if (!argument.empty() &&
      argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  // Backslashes are plain characters except in a run that ends in a quote,
  // where each pair stands for one and an odd one escapes the quote.
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring CommandLine(const std::filesystem::path& program,
                         const std::vector<std::filesystem::path>& arguments) {
  std::wstring line = L'"' + program.wstring() + L'"';
  for (const std::filesystem::path& argument : arguments) {
    line += L' ';
    line += QuotedArgument(argument.wstring());
  }
  return line;
}
