/*
 * Loads a substitution file whole as bytes and parses it, warning first when the bytes look like
 * UTF-8. The warning does not change the result.
 */
#include "tools/SubstitutionTableFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/TextIo.h"

std::optional<SubstitutionTable> ReadSubstitutionTableFile(
    const std::string& path) {
  std::error_code error;
  // With the error code this call does not throw; a missing path or a folder simply gives no
  // table.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes = ReadAllBytes(in);
  if (in.bad()) return std::nullopt;
  if (LooksLikeUtf8Text(bytes)) {
    std::cerr << "talvoro-say: warning: " << path
              << " looks like UTF-8 text; a substitution file is UTF-16 "
                 "little-endian with CR LF line ends, so its patterns will "
                 "not match\n";
  }
  SubstitutionTable table;
  ParseSubstitutionBytes(bytes, table);
  return table;
}

bool LooksLikeUtf8Text(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\xEF\xBB\xBF"sv)) return true;
  // The `sv` suffix keeps the zero bytes; a plain C string would end at the first. Text without
  // any CR LF is not reported.
  return bytes.find("\r\n"sv) != std::string_view::npos &&
         bytes.find("\r\0\n\0"sv) == std::string_view::npos;
}
