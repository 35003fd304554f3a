// Voice-token attributes in the Speech Platform's form ("Name=Value;...")
// and the enumeration rule over them: a token is listed when it carries every
// required attribute; tokens that also carry the optional ones come first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TokenAttribute {
  std::u16string name;
  std::u16string value;
};

using TokenAttributes = std::vector<TokenAttribute>;

// Splits "Name=Value;Name2=Value2;" into its attributes. Empty entries (a
// trailing ';', ";;") are skipped; an entry without '=' names an attribute
// that must exist, whatever its value. Names and values are trimmed of
// spaces.
TokenAttributes ParseTokenAttributes(std::u16string_view text);

// True when `token` carries `wanted`: an attribute of the same name
// (compared without regard to ASCII case) whose value is the same (also
// without regard to case), or any value when `wanted` has none.
bool CarriesAttribute(const TokenAttributes& token,
                      const TokenAttribute& wanted);

// The indices into `tokens` that carry every attribute of `required`, in
// the Speech Platform's order: ranked by the optional attributes they carry,
// the first optional attribute weighing most, ties in catalogue order.
std::vector<std::size_t> OrderMatchingTokens(
    const std::vector<TokenAttributes>& tokens, std::u16string_view required,
    std::u16string_view optional);

// "Name=Value;Name2=Value2" for showing a token.
std::u16string FormatTokenAttributes(const TokenAttributes& attributes);
