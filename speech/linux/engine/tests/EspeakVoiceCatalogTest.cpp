/*
 * Checks the catalogue's order and its lookup with hand-written voice lists, and with a lambda
 * that decides which variants exist.
 */
#include "speech/linux/engine/EspeakVoiceCatalog.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(const std::vector<CatalogVoice>& catalog) {
  std::vector<std::string> names;
  for (const CatalogVoice& voice : catalog) names.push_back(voice.id);
  return names;
}

TEST(EspeakVoiceCatalog, OffersFemaleVariantsThatExistThenTheVoiceItself) {
  const std::vector<EspeakVoiceEntry> espeak = {
      {"mb/mb-jp1", "ja", 1},  // mbrola: needs a program that is not there
      {"mb/mb-jp2", "ja", 2},
      {"jpx/ja", "ja", 1},
      {"roa/fr", "fr", 1},
  };
  // With f4 refused, four of the five variants remain in the order of FemaleVariantNames, and "ja"
  // itself follows at index 4.
  const auto catalog = BuildEspeakVoiceCatalog(
      espeak, [](const std::string& variant) { return variant != "f4"; });
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"ja+f2", "ja+f1", "ja+f3",
                                                      "ja+f5", "ja"}));
  EXPECT_EQ(FindCatalogVoice(catalog, "japanese male"), 4);
  EXPECT_EQ(FindCatalogVoice(catalog, "ja+f3"), 2);
  // The number in a name comes from the variant, not from the position: f2 is offered first, so
  // "Japanese Female 2" is index 0.
  EXPECT_EQ(FindCatalogVoice(catalog, "Japanese Female 2"), 0);
  EXPECT_EQ(FindCatalogVoice(catalog, "Japanese Female 4"), -1);
}

TEST(EspeakVoiceCatalog, WithoutVariantsTheMaleVoiceRemains) {
  const auto catalog = BuildEspeakVoiceCatalog(
      {{"jpx/ja", "ja", 1}}, [](const std::string&) { return false; });
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"ja"}));
}

}  // namespace
