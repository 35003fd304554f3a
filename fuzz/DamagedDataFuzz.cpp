// The reading step over a copy of the data folder in which one file is
// damaged: a real file with bytes flipped, cut short or grown. The input's
// first byte picks the file, the second the damage, the next four where
// it starts, and the rest are the bytes flipped in or added. Nothing
// crashes or hangs: a damaged dictionary file keeps the reader from being
// made, any of our own files is left out and the text is still read.
// Needs TALVORO_DATA_DIR at a built data folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/reading/JapaneseReading.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  bool dictionary;  // naist-jdic's own: nothing can be read without it
};

constexpr Target kTargets[] = {
    {"naist-jdic/char.bin", true},         {"naist-jdic/unk.dic", true},
    {"naist-jdic/matrix.bin", true},       {"loanwords.dic", false},
    {"naist-jdic/corrections.dic", false}, {"emoji-ja.txt", false},
    {"cmudict-en-us.dict", false},         {"data-files.sha256", false},
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

struct Folder {
  fs::path copy;  // links to the real folder's files
  std::string originals[std::size(kTargets)];
};

// A copy of $TALVORO_DATA_DIR made of links, which TALVORO_DATA_DIR then
// names; the dictionary's checked sums are remembered beside it.
Folder& DataCopy() {
  static Folder folder = [] {
    const char* real = std::getenv("TALVORO_DATA_DIR");
    if (!real || !*real) {
      __builtin_printf("TALVORO_DATA_DIR must name a built data folder\n");
      std::abort();
    }
    Folder made;
    made.copy = fs::temp_directory_path() /
                ("talvoro-damaged-data-" + std::to_string(::getpid()));
    fs::remove_all(made.copy);
    fs::create_directories(made.copy / "naist-jdic");
    for (const fs::path& dir :
         {fs::path(real), fs::path(real) / "naist-jdic"}) {
      for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename() == "naist-jdic") continue;
        fs::create_symlink(fs::canonical(entry.path()),
                           made.copy / entry.path().lexically_relative(real));
      }
    }
    for (std::size_t i = 0; i < std::size(kTargets); ++i) {
      made.originals[i] = ReadFile(made.copy / kTargets[i].name);
    }
    static fs::path copy = made.copy;
    std::atexit([] { fs::remove_all(copy); });
    ::setenv("TALVORO_DATA_DIR", made.copy.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (made.copy / "cache").c_str(), 1);
    SetDataProblemHandler([](const std::string&) {});
    return made;
  }();
  return folder;
}

std::uint32_t Word(const std::uint8_t* data) {
  return data[0] | (data[1] << 8) | (data[2] << 16) |
         (static_cast<std::uint32_t>(data[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 6) return 0;
  Folder& folder = DataCopy();
  const std::size_t which = data[0] % std::size(kTargets);
  const Target& target = kTargets[which];
  std::string bytes = folder.originals[which];
  const std::size_t at = bytes.empty() ? 0 : Word(data + 2) % bytes.size();
  const std::string_view rest(reinterpret_cast<const char*>(data + 6),
                              size - 6);
  switch (data[1] % 3) {
    case 0:  // flipped
      for (std::size_t i = 0; i < rest.size() && at + i < bytes.size(); ++i) {
        bytes[at + i] = static_cast<char>(bytes[at + i] ^ rest[i]);
      }
      break;
    case 1:  // cut short
      bytes.resize(at);
      break;
    default:  // grown
      bytes.append(rest.empty() ? std::string_view("x") : rest);
      break;
  }
  const fs::path file = folder.copy / target.name;
  const fs::path link = fs::read_symlink(file);
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << bytes;

  std::string error;
  std::unique_ptr<JapaneseReader> reader = JapaneseReader::Create(error);
  const bool damaged = bytes != folder.originals[which];
  if (target.dictionary && damaged && reader) std::abort();
  if (!target.dictionary && !reader) std::abort();
  if (reader) {
    const std::u16string text = u"東京でGitHubとTalvoroを見た😂。";
    if (reader->Read(text).empty()) std::abort();
    static_cast<void>(reader->FullContextLabels(text).lines);
  }

  fs::remove(file);
  fs::create_symlink(link, file);
  return 0;
}
