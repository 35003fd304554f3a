/*
 * Turns espeak-ng's voice list into the catalogue of Japanese tokens, and finds one of them again
 * by name. Entries are filtered by language and identifier, then each one left gives its female
 * variants and itself; the two groups are gathered apart and joined at the end. The lookup returns
 * a position in that joined list, so an index is good only for the same, unchanged catalogue.
 */
#include "speech/linux/engine/VoiceCatalog.h"

#include <algorithm>

#include <utf8.h>

namespace {

constexpr char16_t kJapaneseLanguage[] = u"411";
constexpr char16_t kVendor[] = u"eSpeak NG";

// "jpx/ja" -> "ja": espeak_SetVoiceByName takes the file name.
std::string VoiceFileName(const std::string& identifier) {
  const std::size_t slash = identifier.rfind('/');
  return slash == std::string::npos ? identifier : identifier.substr(slash + 1);
}

// Either the folder or the file name marks an mbrola voice, so "mb/mb-jp1" and a bare "mb-jp1"
// both match. rfind with position 0 looks only at the start of the string.
bool IsMbrolaVoice(const EspeakVoiceEntry& voice) {
  return voice.identifier.rfind("mb/", 0) == 0 ||
         VoiceFileName(voice.identifier).rfind("mb-", 0) == 0;
}

CatalogVoice MakeVoice(const std::string& espeakName, bool female,
                       const std::string& name) {
  return {espeakName,
          {{u"Language", kJapaneseLanguage},
           {u"Gender", female ? u"Female" : u"Male"},
           {u"Age", u"Adult"},
           {u"Name", utf8::utf8to16(name)},
           {u"Vendor", kVendor}}};
}

char FoldAsciiCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // The sizes must be compared first: std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAsciiCase(x) == FoldAsciiCase(y);
         });
}

}  // namespace

std::vector<CatalogVoice> BuildJapaneseVoiceCatalog(
    const std::vector<EspeakVoiceEntry>& voices,
    const std::function<bool(const std::string& variant)>& variantExists) {
  std::vector<CatalogVoice> females;
  std::vector<CatalogVoice> others;
  for (const EspeakVoiceEntry& voice : voices) {
    if (voice.languages != "ja" || IsMbrolaVoice(voice)) continue;
    const std::string file = VoiceFileName(voice.identifier);
    // Names stay short and stable; a second Japanese voice, should espeak-ng
    // ever ship one, is told apart by its file name.
    const std::string label = file == "ja" ? "Japanese" : "Japanese " + file;
    for (const std::string& variant : FemaleVariantNames()) {
      if (!variantExists(variant)) continue;
      // "f2" becomes the voice "ja+f2" with the name "Japanese Female 2": substr(1) drops the
      // leading letter, so a variant must not be empty.
      females.push_back(MakeVoice(file + "+" + variant, true,
                                  label + " Female " + variant.substr(1)));
    }
    const bool female = voice.gender == 2;
    others.push_back(
        MakeVoice(file, female, label + (female ? " Female" : " Male")));
  }
  females.insert(females.end(), others.begin(), others.end());
  return females;
}

int FindCatalogVoice(const std::vector<CatalogVoice>& catalog,
                     const std::string& wanted) {
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    if (catalog[i].espeakName == wanted) return static_cast<int>(i);
    for (const TokenAttribute& a : catalog[i].attributes) {
      if (a.name == u"Name" &&
          EqualIgnoringAsciiCase(utf8::utf16to8(a.value), wanted))
        return static_cast<int>(i);
    }
  }
  return -1;
}
