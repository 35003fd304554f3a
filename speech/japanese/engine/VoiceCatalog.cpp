/*
 * Builds the catalogue of HTS voices from a fixed table and finds voices in it by id or name.
 * LoadHtsVoiceCatalog only looks whether each file exists; the checksum test and the load are
 * packed into a VoiceLoader, which runs them at the first Get and keeps the outcome, good or bad.
 * The loader's mutex guards that outcome, so callers on several threads share one attempt.
 */
#include "speech/japanese/engine/VoiceCatalog.h"

#include <algorithm>

#include <utf8.h>

#include "speech/japanese/data/DataDirectory.h"
#include "speech/japanese/voices/hts/HtsVoice.h"
#include "speech/japanese/voices/hts/HtsVoiceFile.h"

namespace {

constexpr char16_t kHtsVendor[] = u"Nagoya Institute of Technology";

struct KnownHtsVoice {
  const char* file;
  const char* id;
  const char16_t* name;
  const char16_t* gender;
  std::uintmax_t size;
  const char* sha256;  // as scripts/fetch-voices checks it
};

constexpr std::uintmax_t kMeiSize = 862503;
// The order of the rows is the catalogue order, and so decides which voice is first and which one
// follows when another fails. The Mei files share one size, so only the checksum tells them apart.
constexpr KnownHtsVoice kHtsVoices[] = {
    {"mei_normal.htsvoice", "mei_normal", u"Mei Normal", u"Female", kMeiSize,
     "f3be49a6838904a6c218790b64e07c3e83c1886e995dca284b413caab19184de"},
    {"mei_happy.htsvoice", "mei_happy", u"Mei Happy", u"Female", kMeiSize,
     "81bf89cacd1ac9521282aee49556d3d42947e3b0c15b4f8481de1a21ba6f8398"},
    {"mei_sad.htsvoice", "mei_sad", u"Mei Sad", u"Female", kMeiSize,
     "11938032d8af8b2bae9e42e79101687eeab64510699fe28c6480a2616f362089"},
    {"mei_angry.htsvoice", "mei_angry", u"Mei Angry", u"Female", kMeiSize,
     "0b5569fe81c35bc3e9e4548cecb41a49a9d3a2ff5e1c8da23f846ccba77ef45e"},
    {"mei_bashful.htsvoice", "mei_bashful", u"Mei Bashful", u"Female", kMeiSize,
     "9fe53767a650da8cb7f42d7a7cf7c6234906d23aa18b92c5dc2b4835bf41d585"},
    {"nitech_jp_atr503_m001.htsvoice", "m001", u"Nitech M001", u"Male", 1169264,
     "1329c5e4c0176dc037eef50a73712c60bede2b26ff4a1cba5008223608ca942f"},
};

char FoldAsciiCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAsciiCase(x) == FoldAsciiCase(y);
         });
}

}  // namespace

// The mutex is held during the load, so a second caller waits and then gets the same voice. It is
// also held while report runs, so report must not call back into this loader. Setting tried_ first
// means that a failed load is not repeated: later calls return null without a report.
std::shared_ptr<VoiceSynthesizer> VoiceLoader::Get(const Report& report) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tried_) {
    tried_ = true;
    std::string error;
    voice_ = load_(error);
    if (!voice_ && report) report(error);
  }
  return voice_;
}

// Waits for a load in progress, as Get holds the same mutex. A voice that was not tried yet has
// not failed.
bool VoiceLoader::Failed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tried_ && !voice_;
}

std::vector<CatalogVoice> LoadHtsVoiceCatalog(
    const std::filesystem::path& folder,
    const std::function<void(const std::string& problem)>& report) {
  std::vector<CatalogVoice> catalog;
  std::vector<std::string> problems;
  for (const KnownHtsVoice& known : kHtsVoices) {
    const std::filesystem::path file = folder / known.file;
    std::error_code error;
    // With the error argument, exists returns false instead of throwing, so a path that cannot be
    // examined counts as missing too.
    if (!std::filesystem::exists(file, error)) {
      problems.push_back("HTS voice " + Utf8Path(file) + ": missing");
      continue;
    }
    // Checked and loaded on first use: only the voice that speaks costs
    // its load (about 10 ms each) before the first sound.
    auto load = [file, known](
                    std::string& problem) -> std::shared_ptr<VoiceSynthesizer> {
      std::string why = CheckHtsVoiceFile(file, known.size, known.sha256);
      std::shared_ptr<HtsVoice> voice;
      // An empty reason means that the check passed. Only then is the file parsed, and Load reuses
      // the same string for its own reason.
      if (why.empty()) voice = HtsVoice::Load(file, why);
      if (!voice) {
        problem = "HTS voice " + Utf8Path(file) + ": " + why +
                  "; the other voices remain";
      }
      return voice;
    };
    // Copies of this entry share the loader through its pointer, so a load or failure through one
    // copy shows in all of them.
    catalog.push_back({known.id,
                       {{u"Language", kJapaneseLanguageId},
                        {u"Gender", known.gender},
                        {u"Age", u"Adult"},
                        {u"Name", known.name},
                        {u"Vendor", kHtsVendor}},
                       nullptr,
                       std::make_shared<VoiceLoader>(load)});
  }
  if (!report) return catalog;
  // One message for the folder replaces the list of missing files, whose "the other voices remain"
  // would be untrue here.
  if (catalog.empty()) {
    report("no HTS voice in " + Utf8Path(folder) +
           " (scripts/fetch-voices puts them there); speaking with espeak-ng");
    return catalog;
  }
  for (const std::string& problem : problems)
    report(problem + "; the other voices remain");
  return catalog;
}

int FindCatalogVoice(const std::vector<CatalogVoice>& catalog,
                     const std::string& wanted) {
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    // The id must match exactly, while the name ignores ASCII case: "mei happy" finds Mei Happy,
    // but "MEI_HAPPY" finds nothing. The first match in catalogue order wins.
    if (catalog[i].id == wanted) return static_cast<int>(i);
    for (const TokenAttribute& a : catalog[i].attributes) {
      if (a.name == u"Name" &&
          EqualIgnoringAsciiCase(utf8::utf16to8(a.value), wanted))
        return static_cast<int>(i);
    }
  }
  return -1;
}
