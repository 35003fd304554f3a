/*
 * Turns espeak-ng's voice list into catalogue entries. BuildEspeakVoiceCatalog filters, names and
 * orders the voices from its arguments alone, asking about variants through a callback.
 * EspeakCatalogVoices feeds it from the process's EspeakSynthesizer and then gives each entry a
 * synthesiser.
 */
#include "speech/linux/engine/EspeakVoiceCatalog.h"

#include <memory>

#include <utf8.h>

#include "speech/linux/voices/espeak/EspeakVoice.h"

namespace {

constexpr char16_t kVendor[] = u"eSpeak NG";

// "jpx/ja" -> "ja": espeak_SetVoiceByName takes the file name.
std::string VoiceFileName(const std::string& identifier) {
  const std::size_t slash = identifier.rfind('/');
  return slash == std::string::npos ? identifier : identifier.substr(slash + 1);
}

bool IsMbrolaVoice(const EspeakVoiceEntry& voice) {
  // rfind with position 0 matches only at the start. Both the folder and the file name are tested,
  // so "mb/x" and "other/mb-x" are each recognised.
  return voice.identifier.rfind("mb/", 0) == 0 ||
         VoiceFileName(voice.identifier).rfind("mb-", 0) == 0;
}

CatalogVoice MakeVoice(const std::string& espeakName, bool female,
                       const std::string& name) {
  return {espeakName,
          {{u"Language", kJapaneseLanguageId},
           {u"Gender", female ? u"Female" : u"Male"},
           {u"Age", u"Adult"},
           {u"Name", utf8::utf8to16(name)},
           {u"Vendor", kVendor}},
          nullptr,
          nullptr};
}

}  // namespace

std::vector<CatalogVoice> BuildEspeakVoiceCatalog(
    const std::vector<EspeakVoiceEntry>& voices,
    const std::function<bool(const std::string& variant)>& variantExists) {
  // The female variants are gathered apart, so that they come before the plain voices of all files
  // whatever the order of the input.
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
      // The file "ja" with the variant "f2" gives the id "ja+f2" and the name "Japanese Female 2";
      // substr(1) drops the "f".
      females.push_back(MakeVoice(file + "+" + variant, true,
                                  label + " Female " + variant.substr(1)));
    }
    // espeak-ng marks a female voice with 2. Any other value, including no gender given, is listed
    // as male.
    const bool female = voice.gender == 2;
    others.push_back(
        MakeVoice(file, female, label + (female ? " Female" : " Male")));
  }
  females.insert(females.end(), others.begin(), others.end());
  return females;
}

std::vector<CatalogVoice> EspeakCatalogVoices(std::string& problem) {
  EspeakSynthesizer* espeak = EspeakSynthesizer::Instance(problem);
  if (espeak == nullptr) return {};
  std::vector<CatalogVoice> voices = BuildEspeakVoiceCatalog(
      espeak->JapaneseVoices(),
      [&](const std::string& variant) { return espeak->HasVariant(variant); });
  // espeak-ng did start here, so Instance gave no reason for the empty list and one is written
  // now.
  if (voices.empty()) {
    problem = "espeak-ng has no Japanese voice that can speak in " +
              espeak->DataPath();
  }
  for (CatalogVoice& voice : voices)
    voice.synthesizer = std::make_shared<EspeakVoice>(*espeak, voice.id);
  return voices;
}
