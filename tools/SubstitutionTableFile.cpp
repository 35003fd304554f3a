#include "tools/SubstitutionTableFile.h"

#include <filesystem>
#include <fstream>

#include "tools/TextIo.h"

std::optional<SubstitutionTable> ReadSubstitutionTableFile(
    const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes = ReadAllBytes(in);
  if (in.bad()) return std::nullopt;
  SubstitutionTable table;
  ParseSubstitutionBytes(bytes, table);
  return table;
}
