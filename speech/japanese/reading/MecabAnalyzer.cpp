#include "speech/japanese/reading/MecabAnalyzer.h"

#include <mecab.h>
#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/data/DataFileCheck.h"
#include "speech/japanese/data/DictionaryCheck.h"
#include "speech/japanese/data/RegularFile.h"
#include "speech/japanese/reading/FeatureFields.h"
#include "speech/japanese/reading/KanaRules.h"
#include "speech/japanese/reading/KanjiReadings.h"

namespace {

constexpr char kMecabRc[] = "mecabrc";

// The accent dictionary naist-jdic, always named: the system's default
// MeCab dictionary may be another one. Its folder in the data directory
// holds the dicrc that Debian's copy lacks and our corrections to its
// readings; beside it lies our dictionary of Latin words. Each user
// dictionary of ours is left out, with a message, when it is missing or
// damaged (MeCab trusts it); the user's compiled dictionary, when given,
// comes last. MeCab's own settings file is the data folder's empty mecabrc,
// so that no file of the system's is read. Paths go to MeCab in UTF-8.
std::vector<std::string> ModelArguments(
    const std::filesystem::path& userDictionary) {
  const std::filesystem::path folder = TalvoroDataPath("naist-jdic");
  std::vector<std::string> arguments = {"mecab", "-r",
                                        Utf8Path(TalvoroDataPath(kMecabRc)),
                                        "-d", Utf8Path(folder)};
  std::string userDictionaries;  // MeCab takes them separated by commas
  for (const auto& [name, withoutIt] :
       {std::pair{"naist-jdic/corrections.dic",
                  "the dictionary's own readings are used"},
        std::pair{"loanwords.dic", "its words are read by rule or spelled"}}) {
    if (!UsableOwnDataFile(name, withoutIt)) continue;
    if (!userDictionaries.empty()) userDictionaries += ',';
    userDictionaries += Utf8Path(TalvoroDataPath(name));
  }
  if (std::error_code error;
      !userDictionary.empty() &&
      std::filesystem::is_regular_file(userDictionary, error)) {
    if (!userDictionaries.empty()) userDictionaries += ',';
    userDictionaries += Utf8Path(userDictionary);
  }
  if (!userDictionaries.empty()) {
    arguments.insert(arguments.end(), {"-u", userDictionaries});
  }
  return arguments;
}

MorphemeKind KindOf(const std::vector<std::string_view>& fields) {
  const std::string_view pos = fields[0];
  const std::string_view sub = fields.size() > 1 ? fields[1] : "";
  if (pos == "助詞" || pos == "助動詞") return MorphemeKind::Attached;
  if (pos == "接頭詞") return MorphemeKind::Prefix;
  if (pos == "記号") return MorphemeKind::Symbol;
  if (pos == "名詞") {
    if (sub == "数") return MorphemeKind::Number;
    if (sub == "接尾" || sub == "非自立" || sub == "特殊") {
      return MorphemeKind::Attached;
    }
    return MorphemeKind::Noun;
  }
  if (pos == "動詞" || pos == "形容詞") {
    return sub == "自立" ? MorphemeKind::Content : MorphemeKind::Attached;
  }
  return MorphemeKind::Content;
}

std::u32string ToUtf32(std::string_view utf8) {
  std::u32string text;
  if (utf8::is_valid(utf8.begin(), utf8.end())) {
    utf8::unchecked::utf8to32(utf8.begin(), utf8.end(),
                              std::back_inserter(text));
  }
  return text;
}

// The pronunciation of a node (feature field 8), else its reading (field
// 7), else empty. "*" marks an empty field.
std::u32string Pronunciation(const std::vector<std::string_view>& fields) {
  for (std::size_t field : {8u, 7u}) {
    if (fields.size() > field && fields[field] != "*") {
      return ToUtf32(fields[field]);
    }
  }
  return {};
}

bool IsKanji(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) ||
         c == U'々';
}

}  // namespace

MecabAnalyzer::MecabAnalyzer(std::unique_ptr<MeCab::Model> model,
                             std::unique_ptr<MeCab::Tagger> tagger,
                             std::unique_ptr<MeCab::Lattice> lattice,
                             std::unique_ptr<MeCab::Lattice> single)
    : model_(std::move(model)),
      tagger_(std::move(tagger)),
      lattice_(std::move(lattice)),
      single_(std::move(single)) {}

MecabAnalyzer::~MecabAnalyzer() = default;

std::unique_ptr<MecabAnalyzer> MecabAnalyzer::Create(
    std::string& error, const std::filesystem::path& userDictionary) {
  error.clear();
  // MeCab trusts its dictionary: a damaged one crashes it.
  if (const std::string problem =
          CheckSystemDictionary(TalvoroDataPath("naist-jdic"));
      !problem.empty()) {
    error = "MeCab: cannot load the naist-jdic dictionary (" + problem + ")";
    return nullptr;
  }
  // Read by MeCab as it loads: a FIFO there would hang it.
  if (std::string problem;
      !ReadRegularFile(TalvoroDataPath(kMecabRc), 4096, problem)) {
    error = "MeCab: cannot load the naist-jdic dictionary (" +
            Utf8Path(TalvoroDataPath(kMecabRc)) + ": " + problem + ")";
    return nullptr;
  }
  // As separate arguments, so that a folder with spaces in its name works.
  std::vector<std::string> arguments = ModelArguments(userDictionary);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  std::unique_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
  if (!model) {
    error = std::string("MeCab: cannot load the naist-jdic dictionary (") +
            MeCab::getLastError() + ")";
    return nullptr;
  }
  std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  std::unique_ptr<MeCab::Lattice> single(model->createLattice());
  if (!tagger || !lattice || !single) {
    error = "MeCab: cannot create a tagger";
    return nullptr;
  }
  std::unique_ptr<MecabAnalyzer> analyzer(
      new MecabAnalyzer(std::move(model), std::move(tagger), std::move(lattice),
                        std::move(single)));
  // naist-jdic reads 東京 as トーキョー with its accent (0/4) after it (one
  // of the entries: the user's dictionary may read it otherwise).
  if (!analyzer->HasEntry("東京", "トーキョー,0/4,")) {
    error = "MeCab: the dictionary is not naist-jdic with accents";
    return nullptr;
  }
  return analyzer;
}

std::optional<MecabAnalyzer::Entry> MecabAnalyzer::CheapestEntry(
    std::string_view surface) {
  single_->set_sentence(surface.data(), surface.size());
  if (surface.empty() || !tagger_->parse(single_.get())) return std::nullopt;
  std::optional<Entry> cheapest;
  for (const MeCab::Node* node = single_->begin_nodes(0); node;
       node = node->bnext) {
    if (node->stat == MECAB_NOR_NODE && node->length == surface.size() &&
        (!cheapest || node->wcost < cheapest->cost)) {
      cheapest = Entry{node->wcost, node->lcAttr, node->rcAttr, node->feature};
    }
  }
  return cheapest;
}

bool MecabAnalyzer::HasEntry(std::string_view surface,
                             std::string_view featurePart) {
  single_->set_sentence(surface.data(), surface.size());
  if (!tagger_->parse(single_.get())) return false;
  for (const MeCab::Node* node = single_->begin_nodes(0); node;
       node = node->bnext) {
    if (node->stat == MECAB_NOR_NODE && node->length == surface.size() &&
        std::string_view(node->feature).find(featurePart) !=
            std::string_view::npos) {
      return true;
    }
  }
  return false;
}

std::optional<int> MecabAnalyzer::CostToMatch(std::string_view surface,
                                              int leftId, int rightId) {
  single_->set_sentence(surface.data(), surface.size());
  if (surface.empty() || !tagger_->parse(single_.get())) return std::nullopt;
  const MeCab::Node* eos = single_->eos_node();
  if (!eos) return std::nullopt;
  // The start and end of a text have context id 0; a node's cost is the
  // whole path's up to and including it.
  const long links =
      model_->transition_cost(0, static_cast<unsigned short>(leftId)) +
      model_->transition_cost(static_cast<unsigned short>(rightId), 0);
  return static_cast<int>(
      std::clamp<long>(eos->cost - links, -1'000'000, 1'000'000));
}

std::u32string MecabAnalyzer::ReadSingleKanji(char32_t kanji) {
  if (const auto known = singleKanji_.find(kanji);
      known != singleKanji_.end()) {
    return known->second;
  }
  std::string utf8;
  utf8::unchecked::append(kanji, std::back_inserter(utf8));
  single_->set_sentence(utf8.c_str(), utf8.size());
  std::u32string reading;
  if (tagger_->parse(single_.get())) {
    const MeCab::Node* word = nullptr;
    int words = 0;
    for (const MeCab::Node* node = single_->bos_node(); node;
         node = node->next) {
      if (node->stat == MECAB_NOR_NODE || node->stat == MECAB_UNK_NODE) {
        word = node;
        ++words;
      }
    }
    if (words == 1 && word->stat == MECAB_NOR_NODE) {
      reading = Pronunciation(SplitFeatureFields(word->feature));
    }
  }
  if (reading.empty()) {
    if (!kanjidic_) kanjidic_ = LoadKanjidic(kKanjidicPath);
    if (const auto found = kanjidic_->find(kanji); found != kanjidic_->end()) {
      reading = found->second;
    }
  }
  singleKanji_.emplace(kanji, reading);
  return reading;
}

std::vector<Morpheme> MecabAnalyzer::Analyze(std::u32string_view run) {
  std::vector<Morpheme> morphemes;
  std::string utf8;
  std::vector<std::size_t> codePointAt;  // by byte offset
  utf8.reserve(run.size() * 3);
  codePointAt.reserve(run.size() * 3 + 1);
  for (std::size_t i = 0; i < run.size(); ++i) {
    const std::size_t before = utf8.size();
    utf8::unchecked::append(run[i], std::back_inserter(utf8));
    codePointAt.insert(codePointAt.end(), utf8.size() - before, i);
  }
  codePointAt.push_back(run.size());

  lattice_->set_sentence(utf8.c_str(), utf8.size());
  if (!tagger_->parse(lattice_.get())) return morphemes;
  for (const MeCab::Node* node = lattice_->bos_node(); node;
       node = node->next) {
    if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE) {
      continue;
    }
    const std::size_t offset =
        static_cast<std::size_t>(node->surface - utf8.c_str());
    if (offset + node->length > utf8.size()) continue;
    Morpheme m;
    m.begin = codePointAt[offset];
    m.end = codePointAt[offset + node->length];
    const std::vector<std::string_view> fields =
        SplitFeatureFields(node->feature);
    m.kind = KindOf(fields);
    m.pronunciation = Pronunciation(fields);
    m.feature = node->feature;
    if (m.pronunciation.empty()) {
      // Unknown to the dictionary: kana as written, kanji one by one.
      for (std::size_t i = m.begin; i < m.end; ++i) {
        if (IsKana(run[i])) {
          m.pronunciation += run[i];
        } else if (IsKanji(run[i])) {
          m.pronunciation += ReadSingleKanji(run[i]);
        }
      }
    }
    morphemes.push_back(std::move(m));
  }
  return morphemes;
}
