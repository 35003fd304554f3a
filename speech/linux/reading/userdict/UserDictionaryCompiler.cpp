/*
 * Writes user words as MeCab dictionary source lines and compiles such a source into a binary user
 * dictionary. Each word's context ids, part of speech and cost are worked out from the system
 * dictionary's id files and from what is already known of the same surface. The compiler is
 * MeCab's own library function, run in a forked child because it may end its process; the parent
 * collects its messages through a pipe and limits its running time.
 */
#include "speech/linux/reading/userdict/UserDictionaryCompiler.h"

#include <fcntl.h>
#include <mecab.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utf8.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <streambuf>
#include <thread>

namespace {

// The cost of our own dictionaries' words (loanwords.dic, corrections).
constexpr int kWordCost = 5000;
// MeCab prefers the path of lowest total cost, so one step of priority makes a word cheaper by
// this much.
constexpr int kPriorityStep = 1000;
// MeCab keeps a cost in 16 bits.
constexpr int kCheapest = -32000;
constexpr int kDearest = 32000;
// A compile that takes longer has hung (100,000 words take about 0.2 s).
constexpr auto kLongestCompile = std::chrono::seconds(20);

// Writes to a file descriptor without the C library's streams, whose locks
// another thread of the parent may have held when the child was made.
class DescriptorBuffer : public std::streambuf {
 public:
  // The descriptor is only borrowed: nothing here closes it.
  explicit DescriptorBuffer(int fd) : fd_(fd) {}

 protected:
  // No buffer is ever set, so a character put singly arrives here and is written at once; nothing
  // is left to flush when the process ends through _exit.
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    // write may take only part of the data, so it is repeated for the rest. An error ends the
    // loop, and the short count tells the stream.
    std::streamsize written = 0;
    while (written < size) {
      const ssize_t n = ::write(fd_, data + written,
                                static_cast<std::size_t>(size - written));
      if (n <= 0) break;
      written += n;
    }
    return written;
  }

 private:
  int fd_;
};

// Runs only in the forked child and never returns. Exit handlers run in reverse order of
// registration, so the one added here comes before those inherited from the parent and ends the
// process with status 1.
[[noreturn]] void RunCompilerInChild(std::vector<std::string> arguments,
                                     int errorPipe) {
  // The compiler ends its process on an error with exit(): leave at once,
  // without running the parent's exit handlers in this copy of it.
  std::atexit([] { ::_exit(1); });
  // Its progress bar goes to standard output, its messages to standard
  // error, through both kinds of stream.
  const int devNull = ::open("/dev/null", O_WRONLY);
  ::dup2(devNull, STDOUT_FILENO);
  ::dup2(errorPipe, STDERR_FILENO);
  // The standard streams keep pointers to these two locals, which stay alive because the function
  // leaves only by ending the process.
  DescriptorBuffer quiet(devNull);
  DescriptorBuffer errors(errorPipe);
  std::cout.rdbuf(&quiet);
  std::cerr.rdbuf(&errors);
  std::clog.rdbuf(&errors);
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which must not change or go away while the
  // compiler runs.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  const int result =
      mecab_dict_index(static_cast<int>(argv.size()), argv.data());
  ::_exit(result == 0 ? 0 : 1);
}

std::string FullWidth(std::u32string_view key) {
  std::string utf8;
  for (char32_t c : key) {
    // Moves printable ASCII to its full-width form, as "i" 0x69 + 0xFEE0 = U+FF49 "ｉ"; a space and
    // anything beyond ASCII stay unchanged.
    if (c > U' ' && c < 0x7F) c += 0xFEE0;
    utf8::unchecked::append(c, std::back_inserter(utf8));
  }
  return utf8;
}

}  // namespace

// Latin words are stored in full-width letters, as the system dictionary stores its own, and the
// rest as plain UTF-8 of the key.
std::string DictionarySurface(const UserWord& word) {
  const std::u32string key = SurfaceKey(word.surface);
  if (IsLatinSurface(key)) return FullWidth(key);
  std::string utf8;
  utf8::unchecked::utf32to8(key.begin(), key.end(), std::back_inserter(utf8));
  return utf8;
}

std::map<std::string, ContextIds, std::less<>> LoadContextIds(
    const std::filesystem::path& systemFolder) {
  std::map<std::string, ContextIds, std::less<>> ids;
  // The two files are joined by their feature string: the first pass fills the left ids and the
  // second the right ones. Features found in just one file keep the default for the other id.
  for (const bool left : {true, false}) {
    // Lines of "ID FEATURES"; ours end in three empty fields.
    std::ifstream in(systemFolder / (left ? "left-id.def" : "right-id.def"));
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t space = line.find(' ');
      if (space == std::string::npos || !line.ends_with(",*,*,*")) continue;
      std::string features = line.substr(space + 1);
      // Cuts off the six characters ",*,*,*", so that the key has the form that MecabSourceLines
      // looks up.
      features.resize(features.size() - 6);
      ContextIds& entry = ids[features];
      (left ? entry.left : entry.right) = std::atoi(line.c_str());
    }
  }
  return ids;
}

std::string MecabSourceLines(
    const std::vector<UserWord>& words,
    const std::map<std::string, ContextIds, std::less<>>& ids,
    const BuiltInReadings& builtIn) {
  std::string lines;
  for (const UserWord& word : words) {
    const std::string surface = DictionarySurface(word);
    std::string pos(PartOfSpeechFeatures(
        word.partOfSpeech.empty() ? "固有名詞" : word.partOfSpeech));
    const auto found = ids.find(pos);
    ContextIds context = found != ids.end() ? found->second : ContextIds{};
    int base = kWordCost;
    const std::optional<BuiltInEntry> entry =
        builtIn.entry ? builtIn.entry(surface) : std::nullopt;
    // A word given without a part of speech takes over the class and context ids of a built-in
    // noun with the same surface. Its cost goes one step below that noun's: 3000 gives 2000, while
    // 9000 gives 8000 and leaves the base at 5000.
    if (word.partOfSpeech.empty() && entry &&
        entry->partOfSpeech.starts_with("名詞,")) {
      pos = entry->partOfSpeech;
      context = entry->ids;
      base = std::min(base, entry->cost - kPriorityStep);
    }
    // The cost to match depends on the context ids, so it is asked for only when both are known.
    // The minimum means that this can make the word cheaper but never dearer.
    if (builtIn.costToMatch && context.left >= 0 && context.right >= 0) {
      if (const std::optional<int> match =
              builtIn.costToMatch(surface, context)) {
        base = std::min(base, *match - kPriorityStep);
      }
    }
    // A priority one above the default turns a base of 5000 into 4000, one below it into 6000. The
    // clamp keeps extreme values within MeCab's range.
    const int cost =
        std::clamp(base + (kDefaultPriority - word.priority) * kPriorityStep,
                   kCheapest, kDearest);
    // An unknown id is written as an empty field, which leaves the choice of id to the dictionary
    // compiler.
    const auto id = [](int value) {
      return value >= 0 ? std::to_string(value) : std::string();
    };
    int accent = word.accent;
    if (accent == kEngineAccent) {
      const std::optional<int> engine = builtIn.engineAccent
                                            ? builtIn.engineAccent(word.reading)
                                            : std::nullopt;
      // Without an answer the accent is 0, and an answer beyond the word's length is cut to its
      // number of morae.
      accent = std::clamp(engine.value_or(0), 0, ReadingMorae(word.reading));
    }
    // surface,left,right,cost,pos×4,conjugation×2,base,reading,
    // pronunciation,accent/morae,chain rule
    lines += surface + ',' + id(context.left) + ',' + id(context.right) + ',' +
             std::to_string(cost) + ',' + pos + ",*,*," + surface + ',' +
             word.reading + ',' + word.reading + ',' + std::to_string(accent) +
             '/' + std::to_string(ReadingMorae(word.reading)) + ",C1\n";
  }
  return lines;
}

bool CompileMecabDictionary(const std::filesystem::path& systemFolder,
                            const std::filesystem::path& source,
                            const std::filesystem::path& output,
                            std::string& error) {
  std::vector<std::string> arguments = {"mecab-dict-index",
                                        "-d",
                                        systemFolder.string(),
                                        "-u",
                                        output.string(),
                                        "-f",
                                        "utf-8",
                                        "-t",
                                        "utf-8",
                                        source.string()};
  int errorPipe[2];
  // Close-on-exec keeps the pipe out of programs that other threads start meanwhile; a copy of the
  // write end held there would keep the reader from seeing the end. The child calls no exec, so it
  // keeps its own end.
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    error = "cannot start the dictionary compiler";
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(errorPipe[0]);
    RunCompilerInChild(std::move(arguments), errorPipe[1]);
  }
  ::close(errorPipe[1]);
  // The parent's write end is closed by now; while it was open, read could never report the end of
  // the messages.
  if (child < 0) {
    ::close(errorPipe[0]);
    error = "cannot start the dictionary compiler";
    return false;
  }
  // Its messages, read while it runs so that it never waits on the pipe.
  std::string messages;
  std::thread reader([&messages, fd = errorPipe[0]] {
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
      // Beyond about 4 KB the text is thrown away but still read, since a full pipe would stop the
      // compiler.
      if (messages.size() < 4096) messages.append(buffer, n);
    }
  });
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kLongestCompile;
  pid_t waited;
  // With WNOHANG, waitpid gives 0 while the child runs, its pid once it has ended and -1 on an
  // error. After a timeout `waited` is still 0, so the killed child counts as a failure below.
  while ((waited = ::waitpid(child, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The child's end closes the last write end, which lets the reader finish. It must be joined
  // before the descriptor is closed and before `messages` is used here.
  reader.join();
  ::close(errorPipe[0]);
  if (waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return true;
  }
  while (!messages.empty() &&
         (messages.back() == '\n' || messages.back() == ' '))
    messages.pop_back();
  error = "the dictionary compiler failed" +
          (messages.empty() ? std::string() : ": " + messages);
  return false;
}
