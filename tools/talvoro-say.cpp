// talvoro-say: Talvoro's command-line companion. Speaks Japanese text
// through the same core as the desktop program (substitution, then the
// speech queue and voice control) with the Linux engine, or shows what the
// steps make of it.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <future>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "TalvoroVersion.h"
#include "common/WideText.h"
#include "speech/TextCleaning.h"
#include "substitution/ApplySubstitutions.h"
#include "tools/SpeechCommands.h"
#include "tools/SubstitutionTableFile.h"
#include "tools/TextIo.h"
#include "tools/UserDictionaryCommands.h"

namespace {

// Returned by the handler at the end of main; the help text lists the same number, so the two have
// to change together.
constexpr int kExitOutOfMemory = 5;

// The speech module, loaded on first need; null after a message when it
// cannot be.
const SpeechCommands* Speech() {
  // Filled in by a failed load and printed here. Speech runs once, on the thread main starts for
  // it, so the message appears once however often main asks for the result.
  std::string error;
  const SpeechCommands* commands = LoadSpeechCommands(error);
  if (commands == nullptr)
    std::cerr << "talvoro-say: cannot load the speech engine: " << error
              << '\n';
  return commands;
}

// The command-line parser writes straight into these fields, so the object must live until parsing
// is over. An option that is not given leaves its field at the default shown here.
struct Options {
  bool print = false;
  bool clean = false;
  bool reading = false;
  bool prosody = false;
  bool voices = false;
  std::string table;
  bool noSubstitute = false;
  bool utf16 = false;
  int rate = 0;
  int volume = 100;
  std::string voice;
  std::string wav;
  // Being empty has a meaning of its own: the text then comes from standard input, and PrintText
  // adds no line break.
  std::vector<std::string> words;
};

// The table named by --table, else DataFile.ini in the working directory
// when there is one, else none.
std::optional<SubstitutionTable> LoadTable(const Options& options,
                                           bool& failed) {
  // An empty result alone does not say whether something went wrong. No table wanted or found
  // leaves this false; a table that cannot be read sets it, and main ends only in that case.
  failed = false;
  // Comes first, so --no-substitute wins over --table and the named file is not even opened.
  if (options.noSubstitute) return std::nullopt;
  std::string path = options.table;
  if (path.empty()) {
    // A missing default file is no error, while a missing file named by --table is. Once the
    // default file exists, failing to read it counts as an error too.
    if (!std::filesystem::exists("DataFile.ini")) return std::nullopt;
    path = "DataFile.ini";
  }
  auto table = ReadSubstitutionTableFile(path);
  if (!table) {
    std::cerr << "talvoro-say: cannot read the substitution file " << path
              << '\n';
    failed = true;
  }
  return table;
}

// The encoding applies to standard input only; text from the arguments is converted from UTF-8
// even with --utf16.
std::u16string InputText(const Options& options, TextEncoding encoding) {
  if (options.words.empty()) return ReadAllText(std::cin, encoding);
  std::string joined;
  for (const std::string& word : options.words) {
    // Tests the text so far, not the word: "a" and "b" give "a b", and an empty first word adds no
    // leading space.
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return Utf8ToUtf16(joined);
}

int PrintText(std::u16string text, const Options& options,
              TextEncoding encoding) {
  if (options.clean) CleanSpeechText(text);
  WriteText(std::cout, text, encoding);
  // Text from the arguments ends with a line break, as echo's does.
  if (!options.words.empty() && encoding == TextEncoding::Utf8) {
    // Left out for UTF-16, where this single byte would be half a unit.
    std::cout << '\n';
  }
  return FinishOutput();
}

}  // namespace

// The function-level try covers the whole body. An allocation failure on the loading thread also
// arrives here, because the shared future keeps the exception and get() throws it again.
int main(int argc, char** argv) try {
  CLI::App app{
      "Speaks Japanese text aloud through Talvoro's substitution table and "
      "speech core.\n"
      "The text is the arguments joined by single spaces, or standard input "
      "when there are none.\n"
      "Exit codes: 0 done, 1 output error, 2 bad usage, substitution file "
      "or user dictionary lines, 3 no dictionary or espeak-ng data, 4 audio "
      "output failed (no "
      "audio server, WAV file not written), 5 not enough memory, 130 stopped "
      "by Ctrl+C."};
  app.set_version_flag("--version", "talvoro-say " TALVORO_VERSION_TEXT);
  Options options;
  // The returned pointers are kept only for options that others refer to through needs or
  // excludes.
  auto* print = app.add_flag(
      "--print", options.print,
      "Write the rewritten text to standard output instead of speaking it");
  app.add_flag("--clean", options.clean,
               "With --print: also remove CR LF pairs and middle dots as "
               "voice control does")
      ->needs(print);
  auto* reading = app.add_flag(
      "--reading", options.reading,
      "Write the kana that would be voiced, a clause a line, instead of "
      "speaking");
  auto* prosody = app.add_flag(
      "--prosody", options.prosody,
      "Write the accent phrases of each line (^ミ[ズヲ#マ[レ]ーシアカラ$) "
      "instead of speaking");
  auto* voices =
      app.add_flag("--voices", options.voices,
                   "List the voice tokens with their attributes, and end");
  app.add_option("--table", options.table,
                 "Substitution file (default: DataFile.ini in the working "
                 "directory, when it exists)");
  app.add_flag("--no-substitute", options.noSubstitute,
               "Do not rewrite the text");
  app.add_flag("--utf16", options.utf16,
               "Standard input and output are raw UTF-16LE units, no BOM");
  app.add_option("--rate", options.rate,
                 "Speaking rate, -10 (a third) to 10 (three times as fast); "
                 "0 is normal");
  app.add_option("--volume", options.volume, "Volume, 0 to 100")
      ->check(CLI::Range(0, 100));
  app.add_option("--voice", options.voice,
                 "Voice to speak with, by id or name (see --voices)");
  app.add_option("--wav", options.wav,
                 "Write the speech to this WAV file instead of playing it");
  DictionaryCommand dictionary;
  // Takes exactly three values, so a fourth word falls to the text argument and is turned down by
  // the check on dictionary commands below.
  auto* add = app.add_option("--dictionary-add", dictionary.add,
                             "Add a word to the user dictionary, or replace "
                             "it: its surface, its reading in katakana and "
                             "its accent (0 flat, n: falls after mora n)")
                  ->expected(3)
                  ->type_name("SURFACE READING ACCENT");
  app.add_option("--part-of-speech", dictionary.partOfSpeech,
                 "With --dictionary-add: 固有名詞 (the default), 名詞, 人名, "
                 "姓, 名, 地名, 組織, サ変名詞 or 接尾辞")
      ->needs(add);
  app.add_option("--priority", dictionary.priority,
                 "With --dictionary-add: 0 (rarely used) to 10 (nearly "
                 "always); 5 is the default")
      ->needs(add);
  app.add_option("--dictionary-remove", dictionary.remove,
                 "Remove a word from the user dictionary")
      ->type_name("SURFACE");
  app.add_flag("--dictionary-list", dictionary.list,
               "List the words of the user dictionary");
  app.add_option(
         "--dictionary-import", dictionary.import,
         "Add the words of FILE to the user dictionary: our CSV form, "
         "VOICEVOX's exported dictionary (JSON) or an IME's text export")
      ->type_name("FILE");
  app.add_flag("--dictionary-check", dictionary.check,
               "Say which lines of the user dictionary are wrong and why");
  app.add_option("text", options.words, "The text");
  // An exclusion works in both directions, so these three statements cover all six pairs of the
  // four output modes.
  print->excludes(reading)->excludes(voices)->excludes(prosody);
  reading->excludes(voices)->excludes(prosody);
  prosody->excludes(voices);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& helpOrVersion) {
    // Success is itself a kind of ParseError, so it has to be caught first, or --help and
    // --version would end as usage errors.
    return app.exit(helpOrVersion);
  } catch (const CLI::ParseError& error) {
    // Called for the message it prints; its own return value is dropped so that each parse error
    // gives the same exit code.
    app.exit(error);
    return kExitUsage;
  }

  // Only a text rewrite needs no speech engine; the other commands load it
  // while the text is read.
  std::shared_future<const SpeechCommands*> module;
  // Shared because get() is called more than once on some paths, which a plain future does not
  // allow. With --print the future stays empty and get() must not be called; the paths below test
  // for --print or return before they reach it. An early return still waits for the load to end,
  // since the last future from std::async blocks when destroyed.
  if (!options.print) module = std::async(std::launch::async, Speech).share();
  if (dictionary.Given()) {
    // These combinations are not declared to the parser, so they are turned down here, before the
    // user dictionary is touched.
    if (dictionary.Count() > 1 || options.print || options.reading ||
        options.prosody || options.voices || !options.words.empty()) {
      std::cerr << "talvoro-say: a --dictionary command takes no text and "
                   "no other command\n";
      return kExitUsage;
    }
    return module.get() ? module.get()->dictionary(dictionary)
                        : kExitSpeechUnavailable;
  }
  if (options.voices) {
    return module.get() ? module.get()->listVoices() : kExitSpeechUnavailable;
  }
  // Checked before any input is read, so a wrong voice name fails at once instead of after the
  // user has typed the text. The modes that only write text never use the voice.
  if (!options.voice.empty() && !options.print && !options.reading &&
      !options.prosody) {
    if (!module.get()) return kExitSpeechUnavailable;
    if (const int code = module.get()->checkVoice(options.voice)) return code;
  }

  // The table is read before the text for the same reason: a bad file ends the run with standard
  // input still unread.
  bool tableFailed = false;
  const auto table = LoadTable(options, tableFailed);
  if (tableFailed) return kExitUsage;

  const TextEncoding encoding =
      options.utf16 ? TextEncoding::Utf16Le : TextEncoding::Utf8;
  std::u16string text = InputText(options, encoding);
  // A text ends at its first NUL, for every step alike.
  text.resize(UpToFirstNul(text).size());
  // Done before the modes part, so --print, --reading, --prosody and speaking all start from the
  // same rewritten text.
  if (table) text = ApplySubstitutions(text, *table);

  if (options.print) return PrintText(std::move(text), options, encoding);
  // Waits here if the module is still loading; a failure has already been reported by Speech, so
  // only the exit code is left to return.
  const SpeechCommands* speech = module.get();
  if (speech == nullptr) return kExitSpeechUnavailable;
  if (options.reading) return speech->printReading(std::move(text));
  if (options.prosody) return speech->printProsody(text);

  SpeakRequest request;
  request.text = std::move(text);
  request.rate = options.rate;
  request.output.wavPath = options.wav;
  request.output.applicationName = "talvoro-say";
  request.engine.preferredVoice = options.voice;
  request.engine.volume = options.volume;
  return speech->speak(request);
} catch (const std::bad_alloc&) {
  std::cerr << "talvoro-say: not enough memory\n";
  return kExitOutOfMemory;
}
