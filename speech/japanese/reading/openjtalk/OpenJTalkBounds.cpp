#include "speech/japanese/reading/openjtalk/OpenJTalkBounds.h"

#include <utf8.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/SpokenWords.h"

namespace {

// The pronunciation as code points; bytes that are not UTF-8 (a damaged
// dictionary's) become U+FFFD, which Open JTalk reads as no mora.
std::u32string CodePoints(const char* text) {
  const std::string_view bytes(text ? text : "");
  std::string valid;
  utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(valid));
  std::u32string points;
  utf8::unchecked::utf8to32(valid.begin(), valid.end(),
                            std::back_inserter(points));
  return points;
}

std::string Utf8(std::u32string_view points) {
  std::string text;
  utf8::unchecked::utf32to8(points.begin(), points.end(),
                            std::back_inserter(text));
  return text;
}

// Makes `node` say `piece` only: its written form and readings too, so
// that no field is longer than the pronunciation.
void SayOnly(NJDNode* node, const std::u32string& piece) {
  const std::string text = Utf8(piece);
  NJDNode_set_string(node, text.c_str());
  NJDNode_set_orig(node, text.c_str());
  NJDNode_set_read(node, text.c_str());
  NJDNode_set_pron(node, text.c_str());
  NJDNode_set_mora_size(node, CountMorae(piece));
}

// Links `node` into `njd` right after `after`.
void InsertAfter(NJD* njd, NJDNode* after, NJDNode* node) {
  node->prev = after;
  node->next = after->next;
  if (after->next) {
    after->next->prev = node;
  } else {
    njd->tail = node;
  }
  after->next = node;
}

void CutWord(NJD* njd, NJDNode* node, const std::u32string& kana) {
  const std::vector<std::u32string> pieces = CutLongWord(kana, kLongestNjdWord);
  const int accent = NJDNode_get_acc(node);
  const int chainFlag = NJDNode_get_chain_flag(node);
  SayOnly(node, pieces[0]);
  if (accent > NJDNode_get_mora_size(node)) NJDNode_set_acc(node, 0);
  NJDNode* last = node;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    NJDNode* piece = static_cast<NJDNode*>(std::calloc(1, sizeof(NJDNode)));
    NJDNode_initialize(piece);
    NJDNode_copy(piece, node);
    SayOnly(piece, pieces[i]);
    // The rest of the word: no accent of its own, in the word's phrase
    // once phrases are set, and no rule that moves the word's accent.
    NJDNode_set_acc(piece, 0);
    NJDNode_set_chain_flag(piece, chainFlag < 0 ? -1 : 1);
    NJDNode_set_chain_rule(piece, "*");
    InsertAfter(njd, last, piece);
    last = piece;
  }
}

int MoraeOf(const AccentPhrase& phrase) {
  return static_cast<int>(PhraseMorae(phrase).size());
}

}  // namespace

bool FitsNjdLine(std::string_view line) {
  return line.size() < kLongestNjdLine;
}

void BoundNjdWords(NJD* njd) {
  for (NJDNode* node = njd->head; node; node = node->next) {
    const char* pron = node->pron;
    // Most words are short: only those that may be too long are decoded.
    if (!pron || std::char_traits<char>::length(pron) <= kLongestNjdWord) {
      continue;
    }
    const std::u32string kana = CodePoints(pron);
    if (kana.size() <= kLongestNjdWord) continue;
    CutWord(njd, node, kana);
  }
}

std::vector<std::vector<AccentPhrase>> LabelRuns(
    const std::vector<AccentPhrase>& phrases) {
  std::vector<std::vector<AccentPhrase>> runs;
  int morae = 0;
  auto add = [&](AccentPhrase phrase, int phraseMorae) {
    if (runs.empty() || morae + phraseMorae > kMostLabelMorae) {
      runs.emplace_back();
      morae = 0;
    }
    runs.back().push_back(std::move(phrase));
    morae += phraseMorae;
  };
  for (const AccentPhrase& phrase : phrases) {
    const int phraseMorae = MoraeOf(phrase);
    if (phraseMorae <= kMostLabelMorae) {
      add(phrase, phraseMorae);
      continue;
    }
    // Longer than a run (a long run of fillers is one phrase): cut between
    // its words, the rest heiban, the pause after the last part.
    AccentPhrase part;
    part.nucleus = phrase.nucleus;
    int partMorae = 0;
    for (const AccentWord& word : phrase.words) {
      const int wordMorae = static_cast<int>(PhraseMorae({{word}}).size());
      if (!part.words.empty() && partMorae + wordMorae > kMostLabelMorae) {
        if (part.nucleus > partMorae) part.nucleus = 0;
        add(std::move(part), partMorae);
        part = AccentPhrase{};
        partMorae = 0;
      }
      part.words.push_back(word);
      partMorae += wordMorae;
    }
    part.pauseAfter = phrase.pauseAfter;
    part.question = phrase.question;
    add(std::move(part), partMorae);
  }
  return runs;
}
