// A MeCab feature string cut at its commas: part of speech, conjugation,
// base form, reading, pronunciation and, in naist-jdic, accent and chain
// rule. The fields point into the feature string.
#pragma once

#include <string_view>
#include <vector>

inline std::vector<std::string_view> SplitFeatureFields(
    std::string_view feature) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = feature.find(',', start);
    fields.push_back(feature.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}
