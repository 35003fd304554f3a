// Exact lookups of Latin words in MeCab dictionaries: the accent
// dictionary naist-jdic, whose Latin entries are stored in full-width
// letters (ｉＰｈｏｎｅ アイフォーン), and our own dictionary of everyday
// words it lacks, compiled as a MeCab user dictionary and loaded with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace MeCab {
class Model;
class Tagger;
class Lattice;
}  // namespace MeCab

struct LoanwordEntry {
  std::u32string kana;  // the pronunciation, katakana; empty for none
  std::string feature;  // the entry's features, with its accent
};

class LoanwordDictionary {
 public:
  // Looks words up in `model`'s dictionaries (the reading step's own
  // model, so that the dictionary is in memory once); `model` must outlive
  // it. Null when MeCab cannot make a tagger for it.
  static std::unique_ptr<LoanwordDictionary> Create(MeCab::Model& model);
  ~LoanwordDictionary();
  LoanwordDictionary(const LoanwordDictionary&) = delete;
  LoanwordDictionary& operator=(const LoanwordDictionary&) = delete;

  // The entry spelled exactly `word` (ASCII letters, hyphens, dots);
  // empty when there is none. Of several entries, the one of lowest cost
  // (ours are cheaper than the system's).
  LoanwordEntry Lookup(std::u32string_view word);

 private:
  LoanwordDictionary(std::unique_ptr<MeCab::Tagger> tagger,
                     std::unique_ptr<MeCab::Lattice> lattice);
  LoanwordEntry LookUpInMecab(std::u32string_view word);

  std::unique_ptr<MeCab::Tagger> tagger_;
  std::unique_ptr<MeCab::Lattice> lattice_;
  // Answers so far, hits and misses: a text repeats its words.
  std::unordered_map<std::u32string, LoanwordEntry> known_;
};
