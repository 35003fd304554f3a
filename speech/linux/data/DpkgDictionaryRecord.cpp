/*
 * Checks an opened dictionary file against the MD5 sum dpkg recorded for it and remembers each
 * match, so that an unchanged file need not be hashed again. CheckAgainstPackage looks up the
 * recorded sum, joins it with the file's identity into a key, and looks for that key in a small
 * cache file. Only when the key is absent is the file hashed, and only a match adds the key. A
 * cache that cannot be read or written costs another hashing, not a failed check.
 */
#include <nettle/md5.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "speech/japanese/data/PackagedDictionary.h"
#include "speech/japanese/data/Sha256.h"

namespace {

constexpr std::size_t kLongestRecord = 64 * 1024;

// Where dpkg keeps the MD5 sums of the Debian package that installs
// naist-jdic.
constexpr char kDictionaryMd5Sums[] =
    "/var/lib/dpkg/info/open-jtalk-mecab-naist-jdic.md5sums";

// Gives an empty string when the file cannot be read to its end. That equals no recorded sum, so
// CheckAgainstPackage reports such a file as damaged.
std::string Md5Of(const RegularFile& file) {
  md5_ctx context;
  md5_init(&context);
  const bool read = file.ReadAll([&](std::string_view part) {
    md5_update(&context, part.size(),
               reinterpret_cast<const std::uint8_t*>(part.data()));
  });
  if (!read) return "";
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, MD5_DIGEST_SIZE, digest);
  return HexDigest(digest, MD5_DIGEST_SIZE);
}

// The MD5 that dpkg recorded for the naist-jdic file `name`, or empty.
std::string PackageMd5(const std::string& name) {
  std::string ignored;
  const std::optional<std::string> sums =
      ReadRegularFile(kDictionaryMd5Sums, kLongestRecord, ignored);
  if (!sums) return "";
  const std::string suffix = "/naist-jdic/" + name;
  for (std::string_view line : TextLines(*sums)) {
    // A line holds 32 hex digits, two spaces and a path, which therefore starts at position 34.
    // The length is tested first because substr throws when its start lies past the end. The slash
    // before the folder and the name makes both match whole.
    if (line.size() > 34 && line.substr(32, 2) == "  " &&
        line.ends_with(suffix)) {
      return std::string(line.substr(0, 32));
    }
  }
  return "";
}

// Files whose MD5 was checked, by what changes when a file does.
std::filesystem::path CheckedCachePath() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative value is passed over, so the cache does not depend on the working directory. With
  // neither variable absolute the path is empty, which turns remembering off.
  if (cache && *cache == '/') {
    return std::filesystem::path(cache) / "talvoro" / "naist-jdic-checked";
  }
  const char* home = std::getenv("HOME");
  if (home && *home == '/') {
    return std::filesystem::path(home) / ".cache" / "talvoro" /
           "naist-jdic-checked";
  }
  return {};
}

// The recorded sum is part of the key, so an entry stops matching when the package's record
// changes as well as when the file does.
std::string CacheKey(const RegularFile& file, const std::string& md5) {
  return md5 + ' ' + file.Identity();
}

bool CheckedBefore(const std::string& key) {
  const std::filesystem::path path = CheckedCachePath();
  std::string ignored;
  const std::optional<std::string> cache =
      path.empty() ? std::nullopt
                   : ReadRegularFile(path, kLongestRecord, ignored);
  if (!cache) return false;
  for (std::string_view line : TextLines(*cache)) {
    if (line == key) return true;
  }
  return false;
}

void RememberChecked(const std::string& key) {
  const std::filesystem::path path = CheckedCachePath();
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::string ignored;
  // A missing or unreadable cache counts as empty. One that has grown past 32 KiB, half the limit,
  // is started afresh, which leaves room for the new line within what ReadRegularFile may read.
  std::string kept =
      ReadRegularFile(path, kLongestRecord, ignored).value_or("");
  // A handful of lines: the dictionary's files, and their earlier states.
  if (kept.size() > kLongestRecord / 2) kept.clear();
  const std::filesystem::path temporary = path.string() + ".new";
  {
    // The block closes the stream, and so flushes it, before the rename puts the new text in place
    // of the old.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << kept << key << '\n';
    if (!out) return;
  }
  std::filesystem::rename(temporary, path, error);
}

}  // namespace

// Three outcomes: nullopt when dpkg has no sum for `name`, so nothing was decided; an empty string
// for a match; otherwise what is wrong.
std::optional<std::string> CheckAgainstPackage(const RegularFile& file,
                                               const std::string& name) {
  const std::string recorded = PackageMd5(name);
  if (recorded.empty()) return std::nullopt;
  const std::string key = CacheKey(file, recorded);
  if (CheckedBefore(key)) return "";
  if (Md5Of(file) != recorded) {
    return "damaged: its contents differ from what its package installed";
  }
  RememberChecked(key);
  return "";
}
