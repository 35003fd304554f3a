/*
 * Runs Open JTalk in two directions. AccentPhrasesFromWords loads dictionary lines into an NJD,
 * applies the accent steps with our corrections between them, and collects the words into phrases.
 * FullContextLabelsFor goes back: it rebuilds NJD words from phrases and has jpcommon write the
 * labels. In both, the accent of a phrase sits on its first word, and a chain flag of 1 ties a
 * word to the one before.
 */
#include "speech/japanese/reading/openjtalk/NjdAccent.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "speech/japanese/reading/openjtalk/AccentRules.h"
#include "speech/japanese/reading/openjtalk/OpenJTalkBounds.h"

// Open JTalk's headers declare C functions; njd.h and jpcommon.h first.
extern "C" {
#include "njd.h"
// clang-format off
#include "jpcommon.h"
#include "mecab2njd.h"
#include "njd2jpcommon.h"
#include "njd_set_accent_phrase.h"
#include "njd_set_accent_type.h"
#include "njd_set_digit.h"
#include "njd_set_long_vowel.h"
#include "njd_set_pronunciation.h"
#include "njd_set_unvoiced_vowel.h"
// clang-format on
}

namespace {

// Owns the NJD's node list and frees it on every way out. Copying is deleted because two copies
// would free the same nodes.
class Njd {
 public:
  Njd() { NJD_initialize(&njd_); }
  ~Njd() { NJD_clear(&njd_); }
  Njd(const Njd&) = delete;
  Njd& operator=(const Njd&) = delete;
  NJD* get() { return &njd_; }

 private:
  NJD njd_;
};

// Owned like Njd. The label strings belong to it too and are gone once it is cleared.
class JpCommon {
 public:
  JpCommon() { JPCommon_initialize(&jpcommon_); }
  ~JpCommon() { JPCommon_clear(&jpcommon_); }
  JpCommon(const JpCommon&) = delete;
  JpCommon& operator=(const JpCommon&) = delete;
  JPCommon* get() { return &jpcommon_; }

 private:
  JPCommon jpcommon_;
};

// A missing or empty value becomes "*", so the joined part of speech keeps four filled fields for
// LabelsForRun to split.
std::string Field(const char* value) {
  return value && *value ? std::string(value) : std::string("*");
}

bool IsPause(const char* pron) {
  return pron && (std::strcmp(pron, "、") == 0 || std::strcmp(pron, "？") == 0);
}

}  // namespace

std::vector<AccentPhrase> AccentPhrasesFromWords(
    const std::vector<NjdWordLine>& words, bool fillReadings) {
  std::vector<AccentPhrase> phrases;
  if (words.empty()) return phrases;
  std::vector<std::string> lines;
  lines.reserve(words.size());
  for (const NjdWordLine& word : words) {
    // A line that does not fit is left out and the other words are still read.
    if (FitsNjdLine(word)) lines.push_back(word);
  }
  // mecab2njd wants writable char pointers. They point into `lines`, which must not change until
  // it has read them.
  std::vector<char*> pointers;
  for (std::string& line : lines) pointers.push_back(line.data());

  // Every word is bounded again after each step that can lengthen it.
  Njd njd;
  mecab2njd(njd.get(), pointers.data(), static_cast<int>(pointers.size()));
  njd_set_pronunciation(njd.get());
  BoundNjdWords(njd.get());
  if (fillReadings) {
    // Digits are turned into words before phrasing, because the steps below work on the words as
    // they then are.
    njd_set_digit(njd.get());
    BoundNjdWords(njd.get());
  }
  // The order matters: the first step sets chain flags and rules, our correction overrides them,
  // the accent type step computes nuclei from them, and the last correction mends those nuclei.
  // Changing the rules any later would have no effect on the nuclei.
  njd_set_accent_phrase(njd.get());
  AdjustAccentPhrases(njd.get());
  njd_set_accent_type(njd.get());
  AdjustAccentTypes(njd.get());
  njd_set_unvoiced_vowel(njd.get());
  njd_set_long_vowel(njd.get());

  bool startPhrase = true;
  for (NJDNode* node = njd.get()->head; node; node = node->next) {
    const char* pron = NJDNode_get_pron(node);
    if (IsPause(pron)) {
      // A pause before the first phrase has nothing to mark. A ？ sets both flags, which
      // LabelsForRun has to take into account.
      if (!phrases.empty()) {
        phrases.back().pauseAfter = true;
        if (std::strcmp(pron, "？") == 0) phrases.back().question = true;
      }
      startPhrase = true;
      continue;
    }
    // Words without sound are skipped and leave startPhrase alone, so the first spoken word after
    // a pause still opens a phrase.
    if (!pron || std::strcmp(pron, "*") == 0 ||
        NJDNode_get_mora_size(node) <= 0) {
      continue;
    }
    // After a pause even a word flagged 1 opens a phrase. This also makes sure that phrases.back()
    // exists below.
    if (startPhrase || NJDNode_get_chain_flag(node) != 1) {
      phrases.emplace_back();
      // The accent type step keeps the accent of the whole phrase on its first word, so later
      // words' values are not read.
      phrases.back().nucleus = NJDNode_get_acc(node);
      startPhrase = false;
    }
    AccentWord word;
    word.pronunciation = pron;
    word.partOfSpeech = Field(NJDNode_get_pos(node)) + ',' +
                        Field(NJDNode_get_pos_group1(node)) + ',' +
                        Field(NJDNode_get_pos_group2(node)) + ',' +
                        Field(NJDNode_get_pos_group3(node));
    word.conjugationType = Field(NJDNode_get_ctype(node));
    word.conjugationForm = Field(NJDNode_get_cform(node));
    phrases.back().words.push_back(std::move(word));
  }
  for (AccentPhrase& phrase : phrases) SettleNucleus(phrase);
  return phrases;
}

namespace {

std::vector<std::string> LabelsForRun(
    const std::vector<AccentPhrase>& phrases) {
  // Back into NJD words, one phrase after another (the first word of a
  // phrase carries its accent and starts it), then jpcommon's labels.
  Njd njd;
  auto push = [&njd](const std::string& pron, std::string_view pos,
                     const std::string& ctype, const std::string& cform,
                     int acc, int chain) {
    // Allocated with calloc because NJD_clear releases nodes with free; NJD_push_node hands the
    // node over to `njd`.
    NJDNode* node = static_cast<NJDNode*>(std::calloc(1, sizeof(NJDNode)));
    NJDNode_initialize(node);
    std::string groups[4] = {"*", "*", "*", "*"};
    std::size_t start = 0;
    // Takes at most four groups, and those not given stay "*": 名詞,数 becomes 名詞, 数, *, *.
    for (int g = 0; g < 4 && start <= pos.size(); ++g) {
      const std::size_t comma = pos.find(',', start);
      groups[g] = std::string(pos.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    NJDNode_set_string(node, pron.c_str());
    NJDNode_set_pos(node, groups[0].c_str());
    NJDNode_set_pos_group1(node, groups[1].c_str());
    NJDNode_set_pos_group2(node, groups[2].c_str());
    NJDNode_set_pos_group3(node, groups[3].c_str());
    NJDNode_set_ctype(node, ctype.c_str());
    NJDNode_set_cform(node, cform.c_str());
    NJDNode_set_pron(node, pron.c_str());
    NJDNode_set_acc(node, acc);
    NJDNode_set_chain_flag(node, chain);
    NJD_push_node(njd.get(), node);
  };
  bool any = false;
  for (const AccentPhrase& phrase : phrases) {
    for (std::size_t w = 0; w < phrase.words.size(); ++w) {
      const AccentWord& word = phrase.words[w];
      if (word.pronunciation.empty()) continue;
      // A phrase of two words with nucleus 3 is pushed as accent 3 with flag 0, then accent 0 with
      // flag 1.
      push(word.pronunciation, word.partOfSpeech, word.conjugationType,
           word.conjugationForm, w == 0 ? phrase.nucleus : 0, w == 0 ? 0 : 1);
      any = true;
    }
    // Tested before pauseAfter, since a question read from words has both set and would otherwise
    // end in 、.
    if (phrase.question) {
      push("？", "記号,一般,*,*", "*", "*", 0, 0);
    } else if (phrase.pauseAfter) {
      push("、", "記号,読点,*,*", "*", "*", 0, 0);
    }
  }
  std::vector<std::string> labels;
  // Without a spoken word there is nothing to label, even if pause signs were pushed.
  if (!any) return labels;
  BoundNjdWords(njd.get());
  JpCommon jpcommon;
  njd2jpcommon(jpcommon.get(), njd.get());
  JPCommon_make_label(jpcommon.get());
  const int size = JPCommon_get_label_size(jpcommon.get());
  char** features = JPCommon_get_label_feature(jpcommon.get());
  // The labels start and end with silence, so two or fewer contain no speech.
  if (size <= 2 || !features) return labels;
  labels.reserve(static_cast<std::size_t>(size));
  // Copied out because `features` belongs to `jpcommon`, which is cleared on return.
  for (int i = 0; i < size; ++i) labels.emplace_back(features[i]);
  return labels;
}

}  // namespace

// Each run gets its own NJD and jpcommon, so no context carries over from one to the next; the
// labels are joined in the order of the runs, and a run without speech adds none.
HtsLabels FullContextLabelsFor(const std::vector<AccentPhrase>& phrases) {
  HtsLabels labels;
  for (const std::vector<AccentPhrase>& run : LabelRuns(phrases)) {
    std::vector<std::string> runLabels = LabelsForRun(run);
    labels.lines.insert(labels.lines.end(),
                        std::make_move_iterator(runLabels.begin()),
                        std::make_move_iterator(runLabels.end()));
  }
  return labels;
}
