/*
 * Matches an address at the very start of a text and turns it into kana. E-mail is tried first; a
 * result of length 0 means no match, and control goes on to the URL test. Both paths cut the host
 * at its dots with ScanLabels and voice it with ReadHost, which reads label by label through
 * ReadPiece. The labels are views into the caller's text, so that text must outlive the call.
 * Output is gathered through AddWord, which keeps the phrase string and the word list in step.
 */
#include "speech/japanese/reading/web/WebAddresses.h"

#include <array>
#include <vector>

#include "common/CharacterClasses.h"
#include "speech/japanese/reading/LatinSpelling.h"
#include "speech/japanese/reading/loanwords/Romaji.h"

namespace {

bool IsLabelChar(char32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'-';
}
// The dot is included, so the scan for '@' runs over a whole dotted local part; ReadEmail splits
// it afterwards.
bool IsLocalChar(char32_t c) {
  return IsLabelChar(c) || c == U'.' || c == U'_' || c == U'+' || c == U'%';
}

// Characters a URL goes on with after its host (path, query, fragment).
bool IsUrlChar(char32_t c) {
  return c > U' ' && c < 0x7F && c != U'"' && c != U'<' && c != U'>' &&
         c != U'`';
}

struct Label {
  std::u32string_view name;
  std::u32string_view kana;
};

// Domain labels said as words rather than spelled.
constexpr std::array<Label, 6> kSpokenLabels = {{
    {U"com", U"コム"},
    {U"net", U"ネット"},
    {U"org", U"オーグ"},
    {U"info", U"インフォ"},
    {U"biz", U"ビズ"},
    {U"edu", U"エデュ"},
}};

// Top-level domains that mark a host written without a scheme.
constexpr std::array<std::u32string_view, 22> kTopLevelDomains = {
    U"com", U"net", U"org", U"info", U"biz", U"edu", U"gov", U"jp",
    U"io",  U"dev", U"ai",  U"app",  U"co",  U"uk",  U"us",  U"de",
    U"fr",  U"cn",  U"kr",  U"tw",   U"tv",  U"me"};

std::u32string Lower(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) {
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
  }
  return out;
}

constexpr std::array<std::u32string_view, 10> kDigits = {
    U"ゼロ", U"イチ", U"ニ",   U"サン", U"ヨン",
    U"ゴ",   U"ロク", U"ナナ", U"ハチ", U"キュー"};

void AddPhrase(std::u32string& out, std::u32string_view phrase) {
  if (phrase.empty()) return;
  if (!out.empty()) out += U' ';
  out += phrase;
}

// An empty word adds nothing to either list, so callers may pass empty pieces. A piece of several
// phrases still makes one entry in `words`.
void AddWord(WebAddressReading& reading, std::u32string_view word) {
  if (word.empty()) return;
  AddPhrase(reading.kana, word);
  reading.words.emplace_back(word);
}

// A label or a local part's piece: words of letters, digits one by one,
// hyphens and underscores named.
std::u32string ReadPiece(std::u32string_view piece,
                         const WordReading& readWord) {
  const std::u32string lower = Lower(piece);
  // Only a whole piece matches, in any case: "COM" is コム, but "com2" goes through the loop below.
  for (const Label& label : kSpokenLabels) {
    if (lower == label.name) return std::u32string(label.kana);
  }
  std::u32string out;
  std::size_t i = 0;
  while (i < piece.size()) {
    std::size_t end = i;
    if (IsAsciiLetter(piece[i])) {
      while (end < piece.size() && IsAsciiLetter(piece[end])) ++end;
      const std::u32string_view letters = piece.substr(i, end - i);
      // Short labels are abbreviations: co, jp, ne.
      AddPhrase(out,
                letters.size() <= 3 ? SpellLatin(letters) : readWord(letters));
    } else if (IsAsciiDigit(piece[i])) {
      std::u32string digits;
      while (end < piece.size() && IsAsciiDigit(piece[end])) {
        // A run of digits becomes one phrase without spaces: "24" gives ニヨン.
        digits += kDigits[piece[end] - U'0'];
        ++end;
      }
      AddPhrase(out, digits);
    } else {
      // Callers split at the other signs beforehand, so what is left here is '_' or '-'. Each is
      // one phrase and moves on one character.
      AddPhrase(out, piece[i] == U'_' ? U"アンダーバー" : U"ハイフン");
      ++end;
    }
    i = end;
  }
  return out;
}

// Labels separated by dots from `i`; returns where they end.
std::size_t ScanLabels(std::u32string_view text, std::size_t i,
                       std::vector<std::u32string_view>& labels) {
  while (i < text.size() && IsLabelChar(text[i])) {
    std::size_t end = i;
    while (end < text.size() && IsLabelChar(text[end])) ++end;
    labels.push_back(text.substr(i, end - i));
    // A dot counts only with a label character after it, so the full stop in "example.com." stays
    // with the sentence.
    if (end + 1 < text.size() && text[end] == U'.' &&
        IsLabelChar(text[end + 1])) {
      i = end + 1;
    } else {
      return end;
    }
  }
  return i;
}

void ReadHost(const std::vector<std::u32string_view>& labels,
              const WordReading& readWord, WebAddressReading& reading) {
  std::size_t first = 0;
  if (labels.size() > 2 && Lower(labels[0]) == U"www") first = 1;
  for (std::size_t k = first; k < labels.size(); ++k) {
    if (k > first) AddWord(reading, U"ドット");
    AddWord(reading, ReadPiece(labels[k], readWord));
  }
}

bool EndsInTopLevelDomain(const std::vector<std::u32string_view>& labels) {
  // A lone label such as "com" is an ordinary word, not a host.
  if (labels.size() < 2) return false;
  const std::u32string last = Lower(labels.back());
  for (std::u32string_view domain : kTopLevelDomains) {
    if (last == domain) return true;
  }
  return false;
}

// The rest of a URL after its host: port, path, query, fragment. A closing
// sign or a full stop at its end belongs to the sentence.
std::size_t SkipUrlRest(std::u32string_view text, std::size_t i) {
  if (i >= text.size() || (text[i] != U'/' && text[i] != U':' &&
                           text[i] != U'?' && text[i] != U'#')) {
    return i;
  }
  std::size_t end = i;
  while (end < text.size() && IsUrlChar(text[end])) ++end;
  // Several signs can go in turn: "/a)." shrinks to "/a". For "example.com?" the end falls back to
  // `i`, leaving no rest.
  while (end > i && (text[end - 1] == U'.' || text[end - 1] == U',' ||
                     text[end - 1] == U')' || text[end - 1] == U'!' ||
                     text[end - 1] == U'?')) {
    --end;
  }
  return end;
}

WebAddressReading ReadEmail(std::u32string_view text,
                            const WordReading& readWord) {
  std::size_t at = 0;
  while (at < text.size() && IsLocalChar(text[at])) ++at;
  // A URL with a scheme fails here, because ':' is no local character and stops the scan before
  // any '@'.
  if (at == 0 || at >= text.size() || text[at] != U'@') return {};
  std::vector<std::u32string_view> labels;
  const std::size_t end = ScanLabels(text, at + 1, labels);
  if (labels.size() < 2) return {};
  // A local part is often a name in romaji: taro.yamada タロ ドット ヤマダ.
  const WordReading readName = [&readWord](std::u32string_view word) {
    std::u32string kana = KatakanaFromRomaji(word);
    return kana.empty() ? readWord(word) : kana;
  };
  WebAddressReading reading;
  std::size_t i = 0;
  // Two separators in a row give an empty piece, which AddWord ignores, while both signs are still
  // named. The last piece ends at `at` and has no sign after it.
  while (i < at) {
    std::size_t stop = i;
    while (stop < at && text[stop] != U'.' && text[stop] != U'+' &&
           text[stop] != U'%') {
      ++stop;
    }
    AddWord(reading, ReadPiece(text.substr(i, stop - i), readName));
    if (stop < at) {
      AddWord(reading, text[stop] == U'.'   ? U"ドット"
                       : text[stop] == U'+' ? U"プラス"
                                            : U"パーセント");
    }
    i = stop + 1;
  }
  AddWord(reading, U"アット");
  ReadHost(labels, readWord, reading);
  reading.length = end;
  reading.spokenLength = end;
  return reading;
}

}  // namespace

WebAddressReading ReadWebAddress(std::u32string_view text,
                                 const WordReading& readWord) {
  if (text.empty() || !(IsAsciiLetter(text[0]) || IsAsciiDigit(text[0]))) {
    return {};
  }
  if (WebAddressReading email = ReadEmail(text, readWord); email.length) {
    return email;
  }
  std::size_t hostStart = 0;
  bool hasScheme = false;
  for (std::u32string_view scheme : {U"https://", U"http://", U"ftp://"}) {
    // substr stops at the end of a shorter text, which then simply fails to match.
    if (Lower(text.substr(0, scheme.size())) == scheme) {
      hostStart = scheme.size();
      hasScheme = true;
    }
  }
  std::vector<std::u32string_view> labels;
  const std::size_t hostEnd = ScanLabels(text, hostStart, labels);
  if (labels.empty()) return {};
  const bool www = labels.size() > 2 && Lower(labels[0]) == U"www";
  // After a scheme any host will do, even "localhost". Without one, "3.14" is turned down because
  // "14" is no listed domain.
  if (!hasScheme && !www && !EndsInTopLevelDomain(labels)) return {};
  WebAddressReading reading;
  ReadHost(labels, readWord, reading);
  // For "example.com/news" `length` is 16 and `spokenLength` 11. Both count from the start of the
  // text, so a scheme is included.
  reading.length = SkipUrlRest(text, hostEnd);
  reading.spokenLength = hostEnd;
  return reading;
}
