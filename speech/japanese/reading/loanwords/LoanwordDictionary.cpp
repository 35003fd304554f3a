/*
 * Finds a Latin word in the dictionaries by parsing its full-width form with MeCab and keeping
 * only a node that covers the whole text. Lookup answers from its cache first and otherwise goes
 * through LookUpInMecab, which reuses one tagger and one lattice. Both the cache and the lattice
 * change during a call without a lock, so calls on one object must not overlap.
 */
#include "speech/japanese/reading/loanwords/LoanwordDictionary.h"

#include <mecab.h>
#include <utf8.h>

#include <climits>
#include <iterator>

#include "common/CharacterClasses.h"

namespace {

constexpr std::size_t kMostRemembered = 4096;

// naist-jdic's feature fields: 0-5 part of speech and conjugation, 6 base
// form, 7 reading, 8 pronunciation, 9 accent, 10 chain rule.
constexpr std::size_t kPronunciationField = 8;
constexpr std::size_t kReadingField = 7;

// The comma-separated field at `index`, counted from 0, as a view into `feature`; empty when there
// are too few fields.
std::string_view Field(std::string_view feature, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = feature.find(',', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  // For the last field find returns npos, and substr cuts the oversized length at the end of the
  // string.
  return feature.substr(start, feature.find(',', start) - start);
}

// Half-width ASCII in the full-width forms that the dictionary stores.
std::string Widen(std::u32string_view word) {
  std::string utf8;
  for (char32_t c : word) {
    utf8::unchecked::append(ToFullWidth(c), std::back_inserter(utf8));
  }
  return utf8;
}

}  // namespace

LoanwordDictionary::LoanwordDictionary(std::unique_ptr<MeCab::Tagger> tagger,
                                       std::unique_ptr<MeCab::Lattice> lattice)
    : tagger_(std::move(tagger)), lattice_(std::move(lattice)) {}

// Defined here because the header only declares the MeCab classes, and unique_ptr needs them
// complete to delete them.
LoanwordDictionary::~LoanwordDictionary() = default;

std::unique_ptr<LoanwordDictionary> LoanwordDictionary::Create(
    MeCab::Model& model) {
  std::unique_ptr<MeCab::Tagger> tagger(model.createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model.createLattice());
  if (!tagger || !lattice) return nullptr;
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<LoanwordDictionary>(
      new LoanwordDictionary(std::move(tagger), std::move(lattice)));
}

LoanwordEntry LoanwordDictionary::Lookup(std::u32string_view word) {
  if (word.empty()) return {};
  const std::u32string key(word);
  if (const auto found = known_.find(key); found != known_.end()) {
    return found->second;
  }
  // Bounded: a text of ever new words does not grow it without end.
  if (known_.size() >= kMostRemembered) known_.clear();
  LoanwordEntry entry = LookUpInMecab(word);
  known_.emplace(key, entry);
  return entry;
}

LoanwordEntry LoanwordDictionary::LookUpInMecab(std::u32string_view word) {
  const std::string wide = Widen(word);
  // `wide` has to outlive the reading of the nodes, since the lattice works on this text.
  lattice_->set_sentence(wide.c_str(), wide.size());
  if (!tagger_->parse(lattice_.get())) return {};
  // Every dictionary word that starts at the beginning: the one that
  // spans the whole text is the entry.
  std::string_view best;
  std::string_view bestFeature;
  int bestCost = INT_MAX;
  // Nodes that begin at the same byte are chained through bnext, whether or not they lie on the
  // best path.
  for (const MeCab::Node* node = lattice_->begin_nodes(0); node;
       node = node->bnext) {
    // Lengths are in UTF-8 bytes: two full-width letters take 6, so a node of 3 covers just the
    // first. Guesses for unknown words are dropped by their stat.
    if (node->stat != MECAB_NOR_NODE || node->length != wide.size()) continue;
    const std::string_view feature(node->feature);
    std::string_view pronunciation = Field(feature, kPronunciationField);
    if (pronunciation.empty() || pronunciation == "*") {
      pronunciation = Field(feature, kReadingField);
    }
    if (pronunciation.empty() || pronunciation == "*") continue;
    // Strictly less, so the first of several equally cheap entries stays.
    if (node->wcost < bestCost) {
      bestCost = node->wcost;
      best = pronunciation;
      bestFeature = feature;
    }
  }
  LoanwordEntry entry;
  // With no match `best` is empty, which is valid, and the entry stays empty. The views are copied
  // here, before another parse can reuse the lattice.
  if (utf8::is_valid(best.begin(), best.end())) {
    utf8::unchecked::utf8to32(best.begin(), best.end(),
                              std::back_inserter(entry.kana));
    entry.feature = bestFeature;
  }
  return entry;
}
