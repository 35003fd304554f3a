/*
 * Decides whether data files are intact before they are used. The program's own files must match
 * the size and SHA-256 in the build's record; dictionary files must match the MD5 that dpkg lists,
 * or, where it lists none, have a header that fits their size. The checks return an empty string
 * for a good file and otherwise the problem in words. Usable passes such problems to
 * ReportDataProblem, which gives each distinct message once to the handler or to stderr.
 */
#include "speech/linux/data/DataFileCheck.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "speech/linux/data/DataDirectory.h"

namespace {

// Bounds the record, dpkg's list and the cache alike; a longer file is treated as unreadable.
constexpr std::size_t kLongestRecord = 64 * 1024;
// Also a signal: Usable compares problems with this text and stays silent on a match, so CheckOwn
// must return it unchanged.
constexpr char kNotMadeByBuild[] = "not made by the build";

// naist-jdic's files as MeCab loads them, and where dpkg keeps the MD5
// sums of the Debian package that installs them.
constexpr const char* kDictionaryFiles[] = {"sys.dic", "matrix.bin", "char.bin",
                                            "unk.dic"};
constexpr char kDictionaryMd5Sums[] =
    "/var/lib/dpkg/info/open-jtalk-mecab-naist-jdic.md5sums";

// Owns a descriptor. It accepts -1, so OpenRegular's result can be wrapped directly and tested
// through get().
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens `file` when it is a regular file, without blocking on a FIFO;
// its status in `status`, else -1 with `problem`.
int OpenRegular(const std::filesystem::path& file, struct stat& status,
                std::string& problem) {
  const int fd =
      ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    problem = errno == ENOENT ? "missing"
                              : std::string("cannot be opened (") +
                                    std::strerror(errno) + ")";
    return -1;
  }
  // Asked of the open descriptor and not of the path, so that type and size belong to the very
  // file that is read, even if the path is replaced meanwhile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    problem = "not a regular file";
    return -1;
  }
  return fd;
}

// Calls `take` with the file's bytes in order; false when reading fails.
template <typename Take>
bool ReadAll(int fd, std::size_t size, Take take) {
  // One byte more than expected, so that growth shows: for a size of 10 the buffer holds 11, and a
  // read that returns 11 exceeds the size and fails.
  std::vector<char> buffer(std::min<std::size_t>(size, 1 << 20) + 1);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    // An end of file before `size` bytes means that the file shrank, which fails too. A size of 0
    // never enters the loop and succeeds.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
    if (done > size) return false;  // grew while read
    take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  return true;
}

// High half first, in lower case: 0x3a gives "3a". Digests are compared as text, so a record in
// capitals would not match.
std::string Hex(const std::uint8_t* digest, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::string Sha256(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  return Hex(digest, SHA256_DIGEST_SIZE);
}

// The lines of `text`, each without its line end.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

struct Recorded {
  std::string sha256;
  std::uintmax_t size = 0;
};

// What the build recorded of `name`; nullopt with `problem` when the
// record does not list it. A record that cannot be read lists nothing and
// is reported once.
std::optional<Recorded> RecordOf(std::string_view name, std::string& problem) {
  const std::filesystem::path path = TalvoroDataPath(kDataFileRecord);
  std::string why;
  const std::optional<std::string> record =
      ReadRegularFile(path, kLongestRecord, why);
  if (!record) {
    ReportDataProblem(path.string() + ": " + why +
                      "; left out: Talvoro's own data files, which it vouches "
                      "for (loanwords, corrections, emoji names, English "
                      "words)");
    problem = kNotMadeByBuild;
    return std::nullopt;
  }
  for (std::string_view line : Lines(*record)) {
    // "SHA256 SIZE NAME"
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    // A SHA-256 in hex has 64 digits. In a line without a space `first` is npos and first + 1
    // wraps to 0, but this test still rejects the line.
    if (first != 64 || second == std::string_view::npos ||
        line.substr(second + 1) != name) {
      continue;
    }
    Recorded recorded;
    recorded.sha256 = std::string(line.substr(0, first));
    const std::string size(line.substr(first + 1, second - first - 1));
    char* end = nullptr;
    recorded.size = std::strtoull(size.c_str(), &end, 10);
    // A listed name with an unreadable size counts as not listed; later lines are not tried.
    if (size.empty() || *end != '\0') break;
    return recorded;
  }
  problem = kNotMadeByBuild;
  return std::nullopt;
}

// Checks our file `name`; its contents in `contents` when asked for.
std::string CheckOwn(std::string_view name, std::string* contents) {
  std::string problem;
  const std::optional<Recorded> recorded = RecordOf(name, problem);
  if (!recorded) return problem;
  struct stat status {};
  OpenFile file(OpenRegular(TalvoroDataPath(name), status, problem));
  if (file.get() < 0) return problem;
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  // Compared before reading: a wrong size is found without hashing, and the memory reserved below
  // cannot exceed what the record names.
  if (size != recorded->size) {
    return "damaged: " + std::to_string(size) + " bytes where the build made " +
           std::to_string(recorded->size);
  }
  std::string bytes;
  bytes.reserve(size);
  if (!ReadAll(file.get(), size,
               [&](std::string_view part) { bytes += part; })) {
    return "cannot be read";
  }
  if (Sha256(bytes) != recorded->sha256) {
    return "damaged: its contents differ from what the build made";
  }
  // Handed over only after the digest matched, and they are the same bytes that were hashed, so a
  // caller need not read the file again.
  if (contents) *contents = std::move(bytes);
  return "";
}

// Hashes piece by piece, so a large dictionary is not held in memory. The empty result of a failed
// read cannot equal the sum it is compared with, which CheckDictionaryFile has found not to be
// empty.
std::string Md5Of(int fd, std::size_t size) {
  md5_ctx context;
  md5_init(&context);
  const bool read = ReadAll(fd, size, [&](std::string_view part) {
    md5_update(&context, part.size(),
               reinterpret_cast<const std::uint8_t*>(part.data()));
  });
  if (!read) return "";
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, MD5_DIGEST_SIZE, digest);
  return Hex(digest, MD5_DIGEST_SIZE);
}

// The MD5 that dpkg recorded for the naist-jdic file `name`, or empty.
std::string PackageMd5(const std::string& name) {
  std::string ignored;
  const std::optional<std::string> sums =
      ReadRegularFile(kDictionaryMd5Sums, kLongestRecord, ignored);
  if (!sums) return "";
  // The leading folder and slash make the whole file name match, not just its ending.
  const std::string suffix = "/naist-jdic/" + name;
  for (std::string_view line : Lines(*sums)) {
    // A line is 32 hex digits, two spaces and a path, so the path starts at 34.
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
  // Only absolute paths are accepted; a relative or empty value falls through to HOME. Without
  // either the path is empty, which turns the cache off.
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

// Any difference in the key forces a new MD5 check. The sum covers a package update; the device,
// inode, size and times cover a changed or replaced file. The change time is included because the
// modification time can be set back by a program.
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
  for (std::string_view line : Lines(*cache)) {
    if (line == key) return true;
  }
  return false;
}

// Errors are ignored here: the only cost is that the file is hashed again next time.
void RememberChecked(const std::string& key) {
  const std::filesystem::path path = CheckedCachePath();
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::string ignored;
  // A cache that is missing or too long starts over as empty. It is also emptied past 32 KiB, well
  // before it reaches the 64 KiB at which it could no longer be read.
  std::string kept =
      ReadRegularFile(path, kLongestRecord, ignored).value_or("");
  // A handful of lines: the dictionary's files, and their earlier states.
  if (kept.size() > kLongestRecord / 2) kept.clear();
  const std::filesystem::path temporary = path.string() + ".new";
  {
    // Written beside the cache and then renamed over it, so a reader finds the old file or the new
    // one. The scope closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << kept << key << '\n';
    if (!out) return;
  }
  std::filesystem::rename(temporary, path, error);
}

// Reads little-endian whatever the machine: 66 00 00 00 in hex gives 102. The caller must make
// sure that four bytes exist at `at`. Going through unsigned char keeps bytes above 0x7f from
// being sign-extended.
std::uint32_t Word32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |=
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]))
        << (8 * i);
  }
  return value;
}

// Weaker than a digest: it finds truncated or foreign files, but not changed contents of the right
// length.
std::string CheckStructure(const std::string& name, int fd,
                           std::uint64_t size) {
  char head[72];
  const ssize_t got = ::pread(fd, head, sizeof head, 0);
  // Eight bytes cover the words read at 0 and 4; the dictionary branch asks for the full 72
  // itself, and a shorter one stays unsound.
  if (got < 8) return "damaged: too short";
  const std::string_view bytes(head, static_cast<std::size_t>(got));
  bool sound = false;
  if (name == "matrix.bin") {
    // Two 16-bit sizes are followed by one 16-bit cost for each pair: 3 by 2 gives 4 + 2 * 6 = 16
    // bytes.
    const std::uint64_t left = Word32(bytes, 0) & 0xFFFF;
    const std::uint64_t right = Word32(bytes, 0) >> 16;
    sound = size == 4 + 2 * left * right;
  } else if (name == "char.bin") {
    // With 11 categories the size must be 4 + 352 + 262,140 = 262,496 bytes.
    const std::uint64_t categories = Word32(bytes, 0);
    // The number of categories, 32 bytes of name for each, then 0xFFFF
    // entries of four bytes.
    sound = categories < 256 && size == 4 + 32 * categories + 4 * 0xFFFF;
  } else if (got == sizeof head) {
    // sys.dic, unk.dic: magic, version, type, lexicon size, left and right
    // sizes, then the sizes of the double array, tokens and features.
    const std::uint64_t parts = std::uint64_t{Word32(bytes, 24)} +
                                Word32(bytes, 28) + Word32(bytes, 32);
    // The file's size is confirmed twice, by the first word after the XOR and by the 72-byte head
    // plus the three parts. The parts are added in 64 bits, so large values cannot wrap into a
    // match.
    sound = (Word32(bytes, 0) ^ 0xef718f77u) == size &&
            Word32(bytes, 4) == 102 && size == sizeof head + parts;
  }
  return sound ? "" : "damaged: its header does not match its size";
}

std::string CheckDictionaryFile(const std::filesystem::path& file,
                                const std::string& name) {
  std::string problem;
  struct stat status {};
  OpenFile open(OpenRegular(file, status, problem));
  if (open.get() < 0) return problem;
  const auto size = static_cast<std::uint64_t>(status.st_size);
  const std::string recorded = PackageMd5(name);
  if (recorded.empty()) return CheckStructure(name, open.get(), size);
  // Built from the status taken before hashing: if the file changes during the check, the key
  // remembered no longer fits it.
  const std::string key = CacheKey(status, recorded);
  if (CheckedBefore(key)) return "";
  if (Md5Of(open.get(), static_cast<std::size_t>(size)) != recorded) {
    return "damaged: its contents differ from what its package installed";
  }
  // Only a passed check is remembered, so a damaged file is hashed and found again each time.
  RememberChecked(key);
  return "";
}

std::mutex reportMutex;
// Holds each message reported so far and is not cleared, so a repeated problem stays silent for
// the life of the process. Guarded by reportMutex, like the handler.
std::set<std::string> reported;
std::function<void(const std::string&)> reportHandler;

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file,
                                           std::size_t maxBytes,
                                           std::string& problem) {
  struct stat status {};
  OpenFile open(OpenRegular(file, status, problem));
  if (open.get() < 0) return std::nullopt;
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  // Checked before memory is reserved. A file of exactly maxBytes is accepted.
  if (size > maxBytes) {
    problem = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  if (!ReadAll(open.get(), static_cast<std::size_t>(size),
               [&](std::string_view part) { bytes += part; })) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

std::string CheckOwnDataFile(std::string_view name) {
  return CheckOwn(name, nullptr);
}

namespace {

// A file that the record does not list is refused without a message of its own; other problems are
// reported along with what is lost without the file.
bool Usable(std::string_view name, std::string_view withoutIt,
            std::string* contents) {
  const std::string problem = CheckOwn(name, contents);
  if (problem.empty()) return true;
  if (problem != kNotMadeByBuild) {
    ReportDataProblem(TalvoroDataPath(name).string() + ": " + problem +
                      "; left out: " + std::string(withoutIt));
  }
  return false;
}

}  // namespace

bool UsableOwnDataFile(std::string_view name, std::string_view withoutIt) {
  return Usable(name, withoutIt, nullptr);
}

std::optional<std::string> ReadOwnDataFile(std::string_view name,
                                           std::string_view withoutIt) {
  std::string contents;
  if (!Usable(name, withoutIt, &contents)) return std::nullopt;
  return contents;
}

// The file's name chooses the layout: any name but matrix.bin and char.bin is checked as a
// dictionary.
std::string CheckDictionaryStructure(const std::filesystem::path& file) {
  std::string problem;
  struct stat status {};
  OpenFile open(OpenRegular(file, status, problem));
  if (open.get() < 0) return problem;
  return CheckStructure(file.filename().string(), open.get(),
                        static_cast<std::uint64_t>(status.st_size));
}

// Stops at the first bad file, so later ones may be damaged as well.
std::string CheckSystemDictionary(const std::filesystem::path& folder) {
  for (const char* name : kDictionaryFiles) {
    const std::filesystem::path file = folder / name;
    const std::string problem = CheckDictionaryFile(file, name);
    if (!problem.empty()) return file.string() + ": " + problem;
  }
  return "";
}

void ReportDataProblem(const std::string& message) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard<std::mutex> lock(reportMutex);
    if (!reported.insert(message).second) return;
    // Copied so that it is called without the lock; a handler that reports a problem or sets
    // another handler would otherwise deadlock. A handler just replaced may therefore still be
    // running.
    handler = reportHandler;
  }
  if (handler) {
    handler(message);
  } else {
    std::cerr << "talvoro: " << message << '\n';
  }
}

// An empty function brings back the output to stderr. Messages reported earlier are not repeated
// to a new handler.
void SetDataProblemHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> lock(reportMutex);
  reportHandler = std::move(handler);
}
