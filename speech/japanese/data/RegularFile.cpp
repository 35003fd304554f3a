/*
 * Reads regular files whole or from the start on top of the platform's ReadAt, and splits text
 * into lines. ReadRegularFile opens the file, checks its size against the bound and only then
 * reserves memory and collects the parts from ReadAll.
 */
#include "speech/japanese/data/RegularFile.h"

#include <algorithm>

bool RegularFile::ReadAll(
    const std::function<void(std::string_view part)>& take) const {
  const std::uint64_t size = Size();
  // The extra byte reveals growth: a 4-byte file gets a 5-byte buffer, so if it has grown, a read
  // can return 5 and exceed the size.
  std::vector<char> buffer(
      static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 20)) + 1);
  std::uint64_t done = 0;
  while (done < size) {
    const std::int64_t got = ReadAt(done, buffer.data(), buffer.size());
    // Reaching the end here means the file is now shorter than its size. Parts already given to
    // take are then incomplete, so callers drop them.
    if (got <= 0) return false;
    done += static_cast<std::uint64_t>(got);
    if (done > size) return false;  // grew while read
    take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  return true;
}

std::string RegularFile::ReadStart(std::size_t size) const {
  std::string bytes(size, '\0');
  const std::int64_t got = ReadAt(0, bytes.data(), size);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file,
                                           std::size_t maxBytes,
                                           std::string& problem) {
  const RegularFile open(file);
  if (!open.IsOpen()) {
    problem = open.Problem();
    return std::nullopt;
  }
  if (open.Size() > maxBytes) {
    problem = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(open.Size()));
  if (!open.ReadAll([&](std::string_view part) { bytes += part; })) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

// The views point into text, which must outlive them. "a\nb\n" gives "a" and "b", with no empty
// line after the last line end.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}
