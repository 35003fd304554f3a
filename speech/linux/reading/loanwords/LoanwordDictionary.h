// Exact lookups of Latin words in MeCab dictionaries: the accent
// dictionary naist-jdic, whose Latin entries are stored in full-width
// letters (ｉＰｈｏｎｅ アイフォーン), and our own dictionary of everyday
// words it lacks, compiled as a MeCab user dictionary.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace MeCab {
class Model;
class Tagger;
class Lattice;
}  // namespace MeCab

class LoanwordDictionary {
 public:
  // The system dictionary folder (with its dicrc) and the user dictionary
  // file; a missing user dictionary is left out. Null with a message in
  // `error` when MeCab cannot load them.
  static std::unique_ptr<LoanwordDictionary> Load(
      const std::filesystem::path& systemDictionary,
      const std::filesystem::path& userDictionary, std::string& error);
  ~LoanwordDictionary();
  LoanwordDictionary(const LoanwordDictionary&) = delete;
  LoanwordDictionary& operator=(const LoanwordDictionary&) = delete;

  // The pronunciation of the entry spelled exactly `word` (ASCII letters,
  // hyphens, dots), katakana; empty when there is none. Of several
  // entries, the one of lowest cost (ours are cheaper than the system's).
  std::u32string Lookup(std::u32string_view word);

 private:
  LoanwordDictionary(std::unique_ptr<MeCab::Model> model,
                     std::unique_ptr<MeCab::Tagger> tagger,
                     std::unique_ptr<MeCab::Lattice> lattice);
  std::u32string LookUpInMecab(std::u32string_view word);

  std::unique_ptr<MeCab::Model> model_;
  std::unique_ptr<MeCab::Tagger> tagger_;
  std::unique_ptr<MeCab::Lattice> lattice_;
  // Answers so far, hits and misses: a text repeats its words.
  std::unordered_map<std::u32string, std::u32string> known_;
};
