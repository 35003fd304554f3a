#include "speech/japanese/data/DictionaryCheck.h"

#include <nettle/md5.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

#include "speech/japanese/data/RegularFile.h"
#include "speech/japanese/data/Sha256.h"

namespace {

constexpr std::size_t kLongestRecord = 64 * 1024;

// naist-jdic's files as MeCab loads them, and where dpkg keeps the MD5
// sums of the Debian package that installs them.
constexpr const char* kDictionaryFiles[] = {"sys.dic", "matrix.bin", "char.bin",
                                            "unk.dic"};
constexpr char kDictionaryMd5Sums[] =
    "/var/lib/dpkg/info/open-jtalk-mecab-naist-jdic.md5sums";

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

std::string CacheKey(const struct stat& status, const std::string& md5) {
  return md5 + ' ' + std::to_string(status.st_dev) + ' ' +
         std::to_string(status.st_ino) + ' ' + std::to_string(status.st_size) +
         ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
         std::to_string(status.st_mtim.tv_nsec) + ' ' +
         std::to_string(status.st_ctim.tv_sec) + '.' +
         std::to_string(status.st_ctim.tv_nsec);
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
  std::string kept =
      ReadRegularFile(path, kLongestRecord, ignored).value_or("");
  // A handful of lines: the dictionary's files, and their earlier states.
  if (kept.size() > kLongestRecord / 2) kept.clear();
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << kept << key << '\n';
    if (!out) return;
  }
  std::filesystem::rename(temporary, path, error);
}

std::uint32_t Word32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |=
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]))
        << (8 * i);
  }
  return value;
}

std::string CheckStructure(const std::string& name, const RegularFile& file) {
  constexpr std::size_t kHeader = 72;
  const std::string head = file.ReadStart(kHeader);
  if (head.size() < 8) return "damaged: too short";
  const std::string_view bytes(head);
  const std::uint64_t size = file.Size();
  bool sound = false;
  if (name == "matrix.bin") {
    const std::uint64_t left = Word32(bytes, 0) & 0xFFFF;
    const std::uint64_t right = Word32(bytes, 0) >> 16;
    sound = size == 4 + 2 * left * right;
  } else if (name == "char.bin") {
    const std::uint64_t categories = Word32(bytes, 0);
    // The number of categories, 32 bytes of name for each, then 0xFFFF
    // entries of four bytes.
    sound = categories < 256 && size == 4 + 32 * categories + 4 * 0xFFFF;
  } else if (head.size() == kHeader) {
    // sys.dic, unk.dic: magic, version, type, lexicon size, left and right
    // sizes, then the sizes of the double array, tokens and features.
    const std::uint64_t parts = std::uint64_t{Word32(bytes, 24)} +
                                Word32(bytes, 28) + Word32(bytes, 32);
    sound = (Word32(bytes, 0) ^ 0xef718f77u) == size &&
            Word32(bytes, 4) == 102 && size == kHeader + parts;
  }
  return sound ? "" : "damaged: its header does not match its size";
}

std::string CheckDictionaryFile(const std::filesystem::path& path,
                                const std::string& name) {
  const RegularFile file(path);
  if (!file.IsOpen()) return file.Problem();
  const std::string recorded = PackageMd5(name);
  if (recorded.empty()) return CheckStructure(name, file);
  const std::string key = CacheKey(file.Status(), recorded);
  if (CheckedBefore(key)) return "";
  if (Md5Of(file) != recorded) {
    return "damaged: its contents differ from what its package installed";
  }
  RememberChecked(key);
  return "";
}

}  // namespace

std::string CheckDictionaryStructure(const std::filesystem::path& path) {
  const RegularFile file(path);
  if (!file.IsOpen()) return file.Problem();
  return CheckStructure(path.filename().string(), file);
}

std::string CheckSystemDictionary(const std::filesystem::path& folder) {
  for (const char* name : kDictionaryFiles) {
    const std::filesystem::path file = folder / name;
    const std::string problem = CheckDictionaryFile(file, name);
    if (!problem.empty()) return file.string() + ": " + problem;
  }
  return "";
}
