/*
 * Turns "Name=Value;..." text into attribute lists and back, and uses such lists to pick and rank
 * tokens. OrderMatchingTokens parses both of its lists once, tests each token through
 * CarriesAttribute, drops those that miss a required attribute and sorts the rest by the optional
 * ones they carry. Its result holds positions in the caller's list, so they are valid only while
 * that list keeps its order.
 */
#include "speech/japanese/engine/TokenAttributes.h"

#include <algorithm>

namespace {

char16_t FoldAsciiCase(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32)
                                        : unit;
}

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return FoldAsciiCase(x) == FoldAsciiCase(y);
         });
}

std::u16string_view TrimSpaces(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

}  // namespace

TokenAttributes ParseTokenAttributes(std::u16string_view text) {
  TokenAttributes attributes;
  while (!text.empty()) {
    // Without a ';' left, find gives npos and the minimum takes the rest of the text as the last
    // entry.
    const std::size_t end = std::min(text.find(u';'), text.size());
    const std::u16string_view entry = text.substr(0, end);
    // Drops the ';' too. After a last entry without one, end + 1 would pass the end of the text,
    // which remove_prefix does not allow.
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t equals = entry.find(u'=');
    // Without '=', equals is npos and the whole entry becomes the name. Only the first '=' splits:
    // "A=b=c" gives "A" and "b=c".
    const std::u16string_view name = TrimSpaces(entry.substr(0, equals));
    if (name.empty()) continue;
    const std::u16string_view value =
        equals == std::u16string_view::npos
            ? std::u16string_view()
            : TrimSpaces(entry.substr(equals + 1));
    attributes.push_back({std::u16string(name), std::u16string(value)});
  }
  return attributes;
}

bool CarriesAttribute(const TokenAttributes& token,
                      const TokenAttribute& wanted) {
  // ParseTokenAttributes gives an attribute without '=' an empty value.
  return std::any_of(token.begin(), token.end(), [&](const TokenAttribute& a) {
    return EqualIgnoringAsciiCase(a.name, wanted.name) &&
           (wanted.value.empty() ||
            EqualIgnoringAsciiCase(a.value, wanted.value));
  });
}

std::vector<std::size_t> OrderMatchingTokens(
    const std::vector<TokenAttributes>& tokens, std::u16string_view required,
    std::u16string_view optional) {
  const TokenAttributes requiredList = ParseTokenAttributes(required);
  const TokenAttributes optionalList = ParseTokenAttributes(optional);

  struct Ranked {
    std::size_t index;
    std::vector<bool> carried;  // one flag per optional attribute
  };
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // all_of is true for an empty range, so an empty required list matches every token.
    const bool matches = std::all_of(requiredList.begin(), requiredList.end(),
                                     [&](const TokenAttribute& a) {
                                       return CarriesAttribute(tokens[i], a);
                                     });
    if (!matches) continue;
    Ranked entry{i, {}};
    for (const TokenAttribute& a : optionalList)
      entry.carried.push_back(CarriesAttribute(tokens[i], a));
    ranked.push_back(std::move(entry));
  }
  // Lexicographic on the flags, true first: the first optional attribute
  // decides, the next one breaks ties, and so on.
  std::stable_sort(
      ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Comparing b with a puts the greater flags first: {true, false} comes before {false,
        // true}. Equal flags leave the stable sort to keep token order.
        return std::lexicographical_compare(b.carried.begin(), b.carried.end(),
                                            a.carried.begin(), a.carried.end());
      });
  std::vector<std::size_t> order;
  for (const Ranked& entry : ranked) order.push_back(entry.index);
  return order;
}

std::u16string FormatTokenAttributes(const TokenAttributes& attributes) {
  std::u16string text;
  for (const TokenAttribute& a : attributes) {
    // Each attribute adds at least its '=', so text is empty only before the first one.
    if (!text.empty()) text += u';';
    text += a.name;
    text += u'=';
    text += a.value;
  }
  return text;
}
