// Compares the core's Windows character rules (common/WideText) with the
// Windows C libraries themselves, for every UTF-16 unit: white space as
// iswspace classifies it and as wcstol skips it, and the digits that wcstol
// reads in base 10, in msvcrt.dll and in ucrtbase.dll. A unit on which the
// two libraries disagree is reported, not failed: either answer is
// Windows'. A unit on which the core differs from every library fails.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/WideText.h"
#include "tests/win32/Check.h"

namespace {

using IsWideSpace = int(__cdecl*)(wint_t);
using WideToLong = long(__cdecl*)(const wchar_t*, wchar_t**, int);

struct Library {
  std::string name;
  IsWideSpace iswspace = nullptr;
  WideToLong wcstol = nullptr;
};

// What wcstol makes of `unit` as a digit: its value, or -1 when it reads
// no digit there.
int DigitValueByWcstol(WideToLong wcstol, wchar_t unit) {
  const wchar_t text[2] = {unit, L'\0'};
  wchar_t* end = nullptr;
  const long value = wcstol(text, &end, 10);
  return end == text + 1 ? static_cast<int>(value) : -1;
}

// Whether wcstol skips `unit` as leading white space before "-1" (a sign or
// a zero digit in its place would not give -1).
int SkippedByWcstol(WideToLong wcstol, wchar_t unit) {
  const wchar_t text[4] = {unit, L'-', L'1', L'\0'};
  wchar_t* end = nullptr;
  const long value = wcstol(text, &end, 10);
  return value == -1 && end == text + 3;
}

std::string Hex(unsigned unit) {
  char text[8];
  std::snprintf(text, sizeof text, "U+%04X", unit);
  return text;
}

std::string List(const std::vector<unsigned>& units) {
  std::string text = std::to_string(units.size()) + " units";
  for (std::size_t i = 0; i < units.size() && i < 12; ++i) {
    text += i == 0 ? ": " : ", ";
    text += Hex(units[i]);
  }
  return text;
}

using Rule = std::function<int(wchar_t)>;

void Compare(const std::string& name, const Rule& ours,
             const std::vector<std::pair<std::string, Rule>>& theirs) {
  std::vector<unsigned> wrong;
  std::vector<unsigned> disputed;
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const int mine = ours(static_cast<wchar_t>(unit));
    bool agreesWithOne = false;
    bool librariesAgree = true;
    for (const auto& [library, rule] : theirs) {
      const int answer = rule(static_cast<wchar_t>(unit));
      agreesWithOne = agreesWithOne || answer == mine;
      librariesAgree = librariesAgree &&
                       answer == theirs[0].second(static_cast<wchar_t>(unit));
    }
    if (!agreesWithOne) wrong.push_back(unit);
    if (!librariesAgree) disputed.push_back(unit);
  }
  Check(wrong.empty(), name, List(wrong) + " differ from every library");
  if (!disputed.empty()) {
    std::string detail;
    for (const unsigned unit : disputed) {
      char item[32];
      std::snprintf(item, sizeof item, " U+%04X (core %d", unit,
                    ours(static_cast<wchar_t>(unit)));
      detail += item;
      for (const auto& [library, rule] : theirs) {
        std::snprintf(item, sizeof item, " %d",
                      rule(static_cast<wchar_t>(unit)));
        detail += ", ";
        detail += library;
        detail += item;
      }
      detail += ")";
    }
    std::printf("NOTE the libraries disagree on %zu units:%s\n",
                disputed.size(), detail.c_str());
  }
}

// Every text of up to four units over a small alphabet of spaces, signs,
// digits of several runs and other units, and texts beyond the 32-bit
// range: ParseWideInteger against wcstol.
void CompareNumbers(const std::vector<Library>& libraries) {
  const std::u16string alphabet = u" \u3000\u0085+-09\uFF19\u0663x";
  std::vector<std::u16string> texts = {
      u"2147483647",  u"2147483648",           u"-2147483648",
      u"-2147483649", u"99999999999999999999", u"-99999999999999999999",
      u"\uFF11\uFF10"};
  std::vector<std::u16string> level = {u""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::u16string> next;
    for (const auto& prefix : level) {
      for (const char16_t unit : alphabet) next.push_back(prefix + unit);
    }
    texts.insert(texts.end(), next.begin(), next.end());
    level = std::move(next);
  }
  std::size_t wrong = 0;
  std::size_t disputed = 0;
  std::string first;
  for (const auto& text : texts) {
    const long ours = ParseWideInteger(text);
    bool agreesWithOne = false;
    bool librariesAgree = true;
    long firstAnswer = 0;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
      const long answer = libraries[i].wcstol(
          reinterpret_cast<const wchar_t*>(text.c_str()), nullptr, 10);
      if (i == 0) firstAnswer = answer;
      agreesWithOne = agreesWithOne || answer == ours;
      librariesAgree = librariesAgree && answer == firstAnswer;
    }
    if (!librariesAgree) ++disputed;
    if (!agreesWithOne && wrong++ == 0) {
      for (const char16_t unit : text) first += Hex(unit) + " ";
    }
  }
  std::string detail = std::to_string(texts.size()) + " texts";
  if (wrong != 0) {
    detail += ", " + std::to_string(wrong) + " differ, the first ";
    detail += first;
  }
  Check(wrong == 0, "ParseWideInteger reads as wcstol reads", detail);
  if (disputed != 0) {
    std::printf("NOTE the libraries read %zu of these texts differently\n",
                disputed);
  }
}

}  // namespace

int main() {
  std::vector<Library> libraries;
  for (const char* name : {"msvcrt.dll", "ucrtbase.dll"}) {
    const HMODULE module = LoadLibraryA(name);
    if (module == nullptr) continue;
    Library library;
    library.name = name;
    library.iswspace = reinterpret_cast<IsWideSpace>(
        reinterpret_cast<void*>(GetProcAddress(module, "iswspace")));
    library.wcstol = reinterpret_cast<WideToLong>(
        reinterpret_cast<void*>(GetProcAddress(module, "wcstol")));
    if (library.iswspace != nullptr && library.wcstol != nullptr) {
      libraries.push_back(library);
    }
  }
  if (!Check(!libraries.empty(), "a Windows C library was found")) {
    return CheckSummary();
  }

  std::vector<std::pair<std::string, Rule>> spaces, skipped, digits;
  for (const Library& library : libraries) {
    spaces.emplace_back(library.name, [f = library.iswspace](wchar_t unit) {
      return f(unit) != 0 ? 1 : 0;
    });
    skipped.emplace_back(library.name, [f = library.wcstol](wchar_t unit) {
      return SkippedByWcstol(f, unit);
    });
    digits.emplace_back(library.name, [f = library.wcstol](wchar_t unit) {
      return DigitValueByWcstol(f, unit);
    });
  }
  const Rule ourSpace = [](wchar_t unit) {
    return IsWindowsWideSpace(static_cast<char16_t>(unit)) ? 1 : 0;
  };
  Compare("IsWindowsWideSpace classifies as iswspace does", ourSpace, spaces);
  Compare("IsWindowsWideSpace skips what wcstol skips", ourSpace, skipped);
  Compare(
      "WideDigitValue reads the digits that wcstol reads in base 10",
      [](wchar_t unit) { return WideDigitValue(static_cast<char16_t>(unit)); },
      digits);
  CompareNumbers(libraries);
  return CheckSummary();
}
