// engine_libraries_probe DICTIONARY MECABRC VOICE OUTPUT: runs one sentence
// through MeCab, Open JTalk's text libraries and HTS Engine and writes what
// each made into the folder OUTPUT (mecab.txt, labels.txt, speech.wav).
// Built from this one source for Windows (our static libraries) and for
// Linux (Debian's), so the two outputs can be compared byte for byte.
#include <mecab.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include "HTS_engine.h"
// njd.h and jpcommon.h first: the others use their types.
#include "njd.h"
//
#include "jpcommon.h"
#include "mecab2njd.h"
#include "njd2jpcommon.h"
#include "njd_set_accent_phrase.h"
#include "njd_set_accent_type.h"
#include "njd_set_digit.h"
#include "njd_set_long_vowel.h"
#include "njd_set_pronunciation.h"
#include "njd_set_unvoiced_vowel.h"
#include "text2mecab.h"
}

namespace {

// The digits before 月 and 日 give njd_set_digit numbers to turn into words.
constexpr char kSentence[] = "東京へ行きます。今日は2月3日です。";

int Fail(const std::string& what) {
  std::fprintf(stderr, "engine_libraries_probe: %s\n", what.c_str());
  return 1;
}

// MeCab takes its options like a command line, with "mecab" in the program name's place. The char
// pointers in argv point into the strings of arguments, so that vector must be complete before
// they are taken and must outlive createModel. A failed load gives a null pointer, and
// MeCab::getLastError has the reason.
std::unique_ptr<MeCab::Model> LoadModel(const std::string& dictionary,
                                        const std::string& rc) {
  std::vector<std::string> arguments = {"mecab", "-r", rc, "-d", dictionary};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return std::unique_ptr<MeCab::Model>(
      MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
}

bool WriteFile(const std::string& path, const std::string& text) {
  // Binary mode keeps Windows from writing "\r\n" for "\n", which would spoil the byte-for-byte
  // comparison with Linux.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. It
  // also flushes the buffer, so a full disk may show only here.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: DICTIONARY MECABRC VOICE OUTPUT");
  const std::string dictionary = argv[1], rc = argv[2], output = argv[4];
  char* voice = argv[3];

  // A dictionary that is not there is refused with MeCab's own reason.
  if (LoadModel(dictionary + "/missing", rc))
    return Fail("a missing dictionary loaded");
  // Copied at once, before the next load can replace MeCab's message.
  const std::string refusal = MeCab::getLastError();
  if (refusal.find("dicrc") == std::string::npos)
    return Fail("a missing dictionary's error says: " + refusal);

  std::unique_ptr<MeCab::Model> model = LoadModel(dictionary, rc);
  if (!model) return Fail(std::string("MeCab: ") + MeCab::getLastError());
  std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  // text2mecab is given no size for its output, so the room is made ample beforehand: 8 bytes for
  // each byte of the sentence and its terminating zero. In UTF-8 that is 51 bytes in, 408 out.
  std::vector<char> escaped(sizeof kSentence * 8);
  text2mecab(escaped.data(), kSentence);
  lattice->set_sentence(escaped.data());
  if (!tagger->parse(lattice.get())) return Fail("MeCab parsed nothing");

  std::string analysis;
  std::vector<std::string> words;
  for (const MeCab::Node* node = lattice->bos_node(); node; node = node->next) {
    // The nodes for the sentence's beginning and end hold no word.
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    // A node's surface points into the sentence and has no terminating zero, so the length has to
    // be given.
    const std::string surface(node->surface, node->length);
    analysis += surface + "\t" + node->feature + "\n";
    // mecab2njd wants the surface as the first comma-separated field, where mecab.txt has a tab
    // after it.
    words.push_back(surface + "," + node->feature);
  }
  // Pointers are taken only once words is complete: a growing vector moves its strings and would
  // leave them dangling.
  std::vector<char*> lines;
  for (std::string& word : words) lines.push_back(word.data());

  NJD njd;
  NJD_initialize(&njd);
  mecab2njd(&njd, lines.data(), static_cast<int>(lines.size()));
  // These steps rewrite the same njd one after another, each working on what the earlier ones
  // left, so changing their order can change the labels.
  njd_set_pronunciation(&njd);
  njd_set_digit(&njd);
  njd_set_accent_phrase(&njd);
  njd_set_accent_type(&njd);
  njd_set_unvoiced_vowel(&njd);
  njd_set_long_vowel(&njd);
  JPCommon jpcommon;
  JPCommon_initialize(&jpcommon);
  njd2jpcommon(&jpcommon, &njd);
  JPCommon_make_label(&jpcommon);
  const int count = JPCommon_get_label_size(&jpcommon);
  // The labels belong to jpcommon, which therefore may be cleared only after the synthesis has
  // used them.
  char** labels = JPCommon_get_label_feature(&jpcommon);
  std::string labelText;
  for (int i = 0; i < count; ++i) labelText += std::string(labels[i]) + "\n";
  if (count < 10)
    return Fail("Open JTalk made " + std::to_string(count) + " labels");

  HTS_Engine engine;
  HTS_Engine_initialize(&engine);
  // The engine takes an array of voice paths; &voice serves as an array of one.
  if (!HTS_Engine_load(&engine, &voice, 1)) return Fail("HTS Engine: no voice");
  const bool made = HTS_Engine_synthesize_from_strings(
      &engine, labels, static_cast<std::size_t>(count));
  if (!made || HTS_Engine_get_nsamples(&engine) == 0)
    return Fail("HTS Engine made no samples");
  const std::string wav = output + "/speech.wav";
  std::FILE* file = std::fopen(wav.c_str(), "wb");
  if (!file) return Fail("cannot write " + wav);
  HTS_Engine_save_riff(&engine, file);
  const bool saved = std::fclose(file) == 0;
  HTS_Engine_clear(&engine);
  JPCommon_clear(&jpcommon);
  NJD_clear(&njd);

  // analysis and labelText are copies of their own, so they outlast the clearing above.
  if (!saved || !WriteFile(output + "/mecab.txt", analysis) ||
      !WriteFile(output + "/labels.txt", labelText))
    return Fail("cannot write into " + output);
  return 0;
}
