/*
 * Scans numbers at the start of a text and reads them as katakana, two steps that meet in
 * WrittenNumber. The scanners feed coefficients and multipliers to MultiplierSum, whose total
 * Finish stores as a decimal string. ReadNumber cuts that string into groups of four digits with
 * one Element per spoken word; ApplyCounter then alters the last word and picks the counter's form
 * to go after it. Values stay strings throughout, since 20 digits do not fit in 64 bits.
 */
#include "speech/japanese/reading/NumberReading.h"

#include <array>
#include <vector>

#include "common/CharacterClasses.h"

namespace {

// Indexed by the digit's value, so the order matters. A counter can bring its own words for 4, 7
// and 9.
constexpr std::array<std::u32string_view, 10> kDigits = {
    U"ゼロ", U"イチ", U"ニ",   U"サン", U"ヨン",
    U"ゴ",   U"ロク", U"ナナ", U"ハチ", U"キュー"};

// One word of an integer's reading; a counter may change the last one.
struct Element {
  // Ten, Hundred and Thousand hold coefficient and unit in one word: 26 is ニジュー and ロク. The kind
  // tells ApplyCounter which ending it may change.
  enum Kind { Digit, Ten, Hundred, Thousand, Big };
  std::u32string text;
  Kind kind = Digit;
  int digit = 0;  // the digit of a Digit element, the power of a Big one
};

// The readings of the group units 万, 億, 兆 and 京 as counters of the
// group before them (1兆 イッチョー).
CounterRule GroupUnit(int power) {
  switch (power) {
    case 4:
      return {.plain = U"マン"};
    case 8:
      return {.plain = U"オク"};
    case 12:
      return {.plain = U"チョー",
              .sokuon = kSokuonOne | kSokuonEight | kSokuonTen};
    // Power 16: 20 digits make at most five groups.
    default:
      return {.plain = U"ケー",
              .sokuon = kSokuonOne | kSokuonSix | kSokuonEight | kSokuonTen |
                        kSokuonHundred};
  }
}

// An empty form in a rule means that the plain one serves there too.
std::u32string_view Form(std::u32string_view form, std::u32string_view plain) {
  return form.empty() ? plain : form;
}

// Changes the last element for `rule` and gives the counter's form.
std::u32string_view ApplyCounter(std::vector<Element>& elements,
                                 const CounterRule& rule) {
  // `elements` must not be empty. IntegerElements sees to that: zero gives ゼロ, and a unit is
  // applied after a group that has a nonzero digit.
  Element& last = elements.back();
  const std::u32string_view sokuon = Form(rule.afterSokuon, rule.plain);
  const std::u32string_view afterN = Form(rule.afterN, rule.plain);
  switch (last.kind) {
    case Element::Digit:
      switch (last.digit) {
        case 1:
          if (!(rule.sokuon & kSokuonOne)) return rule.plain;
          last.text = U"イッ";
          return sokuon;
        case 3:
          return afterN;
        case 4:
          // The words for 4, 7 and 9 come whole from the rule. ヨン ends in ン as サン does, but takes
          // the form after ン just when the rule asks for it.
          last.text = rule.four;
          return rule.fourTakesAfterN ? afterN : rule.plain;
        case 6:
          // Without the flag both words stay as they are. With it 6分 becomes ロッ and プン.
          if (!(rule.sokuon & kSokuonSix)) return rule.plain;
          last.text = U"ロッ";
          return sokuon;
        case 7:
          last.text = rule.seven;
          return rule.plain;
        case 8:
          if (!(rule.sokuon & kSokuonEight)) return rule.plain;
          last.text = U"ハッ";
          return sokuon;
        case 9:
          last.text = rule.nine;
          return rule.plain;
        default:
          return rule.plain;
      }
    case Element::Ten:
      if (!(rule.sokuon & kSokuonTen)) return rule.plain;
      last.text.back() = U'ッ';  // ジュー → ジュッ
      return sokuon;
    case Element::Hundred:
      if (!(rule.sokuon & kSokuonHundred)) return rule.plain;
      last.text.back() = U'ッ';  // ヒャク → ヒャッ
      return sokuon;
    case Element::Thousand:
      // The thousands all end in セン or ゼン, so they act on the counter as 3 does.
      return afterN;
    case Element::Big:
      // マン (power 4) ends in ン; the higher units do not.
      return last.digit == 4 ? afterN : rule.plain;
  }
  return rule.plain;
}

// The elements of one group of up to four digits (1-9999).
void AppendGroup(std::string_view digits, std::vector<Element>& elements) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int d = digits[i] - '0';
    // Zeros are silent: 2026 gives ニセン, ニジュー, ロク.
    if (d == 0) continue;
    const std::size_t place = n - 1 - i;
    Element e;
    e.digit = d;
    if (place == 3) {
      e.kind = Element::Thousand;
      // A coefficient of 1 is silent before 千, 百 and 十. The words where 3, 6 or 8 change the sound
      // are spelled out, here and for the hundreds.
      e.text = d == 1   ? U"セン"
               : d == 3 ? U"サンゼン"
               : d == 8 ? U"ハッセン"
                        : std::u32string(kDigits[d]) + U"セン";
    } else if (place == 2) {
      e.kind = Element::Hundred;
      e.text = d == 1   ? U"ヒャク"
               : d == 3 ? U"サンビャク"
               : d == 6 ? U"ロッピャク"
               : d == 8 ? U"ハッピャク"
                        : std::u32string(kDigits[d]) + U"ヒャク";
    } else if (place == 1) {
      e.kind = Element::Ten;
      e.text = (d == 1 ? U"" : std::u32string(kDigits[d])) + U"ジュー";
    } else {
      e.kind = Element::Digit;
      e.text = kDigits[d];
    }
    elements.push_back(std::move(e));
  }
}

// The elements of an integer without leading zeros, at most 20 digits.
std::vector<Element> IntegerElements(std::string_view digits) {
  std::vector<Element> elements;
  if (digits == "0" || digits.empty()) {
    elements.push_back({std::u32string(kDigits[0]), Element::Digit, 0});
    return elements;
  }
  const std::size_t n = digits.size();
  // Rounded up, so the first group may be short. 12000 has n = 5 and two groups: at g = 1 `end` is
  // 1 and the group is "1", at g = 0 it is "2000", which reads イチ, マン, ニセン.
  const std::size_t groups = (n + 3) / 4;
  std::size_t start = 0;
  for (std::size_t g = groups; g-- > 0;) {
    const std::size_t end = n - g * 4;
    const std::string_view group = digits.substr(start, end - start);
    start = end;
    // A group of zeros has no unit either: 100000000 ends with オク. Going on would apply マン to the
    // オク element before it.
    if (group.find_first_not_of('0') == std::string_view::npos) continue;
    AppendGroup(group, elements);
    if (g > 0) {
      const CounterRule unit = GroupUnit(static_cast<int>(g * 4));
      // The unit acts as a counter on its own group, so this comes before its element is pushed:
      // 1兆 turns イチ into イッ, then adds チョー.
      const std::u32string_view unitText = ApplyCounter(elements, unit);
      elements.push_back(
          {std::u32string(unitText), Element::Big, static_cast<int>(g * 4)});
    }
  }
  return elements;
}

std::u32string Join(const std::vector<Element>& elements) {
  std::u32string text;
  for (const Element& e : elements) text += e.text;
  return text;
}

std::u32string DigitsOneByOne(std::string_view digits) {
  std::u32string text;
  // Must be given ASCII digits alone, as nothing checks the index. Zeros are spoken here.
  for (char c : digits) text += kDigits[c - '0'];
  return text;
}

int KanjiDigit(char32_t c) {
  static constexpr std::u32string_view kKanji = U"〇一二三四五六七八九";
  const std::size_t i = kKanji.find(c);
  // The position in the string is the digit's value.
  if (i != kKanji.npos) return static_cast<int>(i);
  if (c == U'零') return 0;
  return -1;
}

// Powers of ten of the kanji multipliers: 1-3 within a group, 4-16 groups.
int MultiplierPower(char32_t c) {
  switch (c) {
    case U'十':
      return 1;
    case U'百':
      return 2;
    case U'千':
      return 3;
    case U'万':
      return 4;
    case U'億':
      return 8;
    case U'兆':
      return 12;
    case U'京':
      return 16;
    default:
      // Zero means "not a multiplier", and callers test for it.
      return 0;
  }
}

std::string StripZeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  // Empty or all zeros gives "0", the one spelling of zero that Shift, MultiplierSum and
  // IntegerElements compare with.
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  return digits;
}

// Sum of two non-negative decimal numbers.
std::string Add(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // Adds from the last digit and runs on while a carry is left: 95 + 7 gives 2, then 0, then the
  // carry 1, so 102.
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    sum.insert(sum.begin(), static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  return StripZeros(sum);
}

std::string Shift(const std::string& digits, int power) {
  // A shifted zero would have leading zeros and no longer equal "0".
  if (digits == "0") return digits;
  return digits + std::string(static_cast<std::size_t>(power), '0');
}

// Evaluates digits and multipliers the way they are read: coefficients of
// 十百千 add up within a group, 万億兆京 close a group. Stops before a
// multiplier that cannot follow what came before.
class MultiplierSum {
 public:
  // False when the multiplier does not fit here (nothing is changed).
  bool AddMultiplier(int power) {
    if (power < 4) {
      // Powers must fall within a group, so 十百 stops before 百. A missing coefficient counts as 1.
      // 二千二十六 takes section_ to 2000, then 2020, and leaves 6 waiting.
      if (power >= lastSmall_) return false;
      section_ = Add(section_, Shift(current_.empty() ? "1" : current_, power));
      lastSmall_ = power;
    } else {
      if (power >= lastBig_) return false;
      // 万 and above need a number before them, while 百 alone is 100.
      if (section_ == "0" && current_.empty()) return false;
      // In 1億2000万, 億 makes total_ 100000000; 万 then shifts 2000 by four places and the total is
      // 120000000.
      total_ =
          Add(total_,
              Shift(Add(section_, current_.empty() ? "0" : current_), power));
      // A new group may start at 千 again, but its unit must be lower than the last one.
      section_ = "0";
      lastBig_ = power;
      lastSmall_ = 4;
    }
    current_.clear();
    return true;
  }
  bool HasCoefficient() const { return !current_.empty(); }
  void SetCoefficient(std::string digits) { current_ = std::move(digits); }
  std::string Total() const {
    return Add(total_, Add(section_, current_.empty() ? "0" : current_));
  }

 private:
  // The value is the sum of total_ (closed groups), section_ (the open group) and current_ (digits
  // still waiting for a multiplier, empty when there are none).
  std::string total_ = "0";
  std::string section_ = "0";
  std::string current_;
  // One above the highest power of each sort, 16 and 3, so that any first multiplier passes this
  // test.
  int lastBig_ = 17;
  int lastSmall_ = 4;
};

ScannedNumber Finish(const MultiplierSum& sum, std::size_t length) {
  ScannedNumber scanned;
  scanned.length = length;
  scanned.number.integer = sum.Total();
  // Multipliers can lengthen a number that was within the limit: 20 digits and 万 make 24.
  if (scanned.number.integer.size() > kMaxValueDigits) {
    scanned.number.digitByDigit = true;
  }
  return scanned;
}

}  // namespace

bool IsKanjiNumeral(char32_t c) {
  return KanjiDigit(c) >= 0 || MultiplierPower(c) > 0;
}

ScannedNumber ScanDigits(std::u32string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  if (i == 0) return {};
  std::string digits;
  for (std::size_t k = 0; k < i; ++k) digits += static_cast<char>(text[k]);

  ScannedNumber scanned;
  // Such a run ends the scan at once, with no look at separators, decimals or multipliers. A
  // single 0 goes on, as in 0.5.
  if ((digits.size() > 1 && digits[0] == '0') ||
      digits.size() > kMaxValueDigits) {
    scanned.number.integer = digits;
    scanned.number.digitByDigit = true;
    scanned.length = i;
    return scanned;
  }
  // 1,000,000: separators only between groups of exactly three digits.
  if (digits.size() <= 3) {
    // The first test keeps the indexes up to i + 3 in range. A fourth digit after the comma
    // rejects the group, so 1,0000 is scanned as 1.
    while (i + 3 < text.size() && text[i] == U',' &&
           IsAsciiDigit(text[i + 1]) && IsAsciiDigit(text[i + 2]) &&
           IsAsciiDigit(text[i + 3]) &&
           (i + 4 == text.size() || !IsAsciiDigit(text[i + 4])) &&
           digits.size() + 3 <= kMaxValueDigits) {
      for (std::size_t k = 1; k <= 3; ++k) {
        digits += static_cast<char>(text[i + k]);
      }
      i += 4;
    }
  }
  // The point needs a digit after it; in "3." it is left in the text.
  if (i + 1 < text.size() && text[i] == U'.' && IsAsciiDigit(text[i + 1])) {
    std::size_t end = i + 1;
    while (end < text.size() && IsAsciiDigit(text[end])) ++end;
    scanned.number.integer = StripZeros(digits);
    scanned.number.hasFraction = true;
    for (std::size_t k = i + 1; k < end; ++k) {
      scanned.number.fraction += static_cast<char>(text[k]);
    }
    scanned.length = end;
    // 1.5万 has length 4 and unit power 4. A 十, 百 or 千 after a decimal is not taken.
    if (end < text.size() && MultiplierPower(text[end]) >= 4) {
      scanned.number.unitAfterFraction = MultiplierPower(text[end]);
      ++scanned.length;
    }
    return scanned;
  }

  MultiplierSum sum;
  // Separators can leave a leading zero: 0,500 has become 0500.
  sum.SetCoefficient(StripZeros(digits));
  std::size_t length = i;
  while (i < text.size()) {
    const int power = MultiplierPower(text[i]);
    if (power > 0) {
      if (!sum.AddMultiplier(power)) break;
      ++i;
      length = i;
      continue;
    }
    if (!IsAsciiDigit(text[i]) || sum.HasCoefficient()) break;
    std::size_t end = i;
    std::string more;
    // 1万2000 gives 12000. In 1万20000 a fifth digit follows, so the number ends after 万 with length
    // 2.
    while (end < text.size() && IsAsciiDigit(text[end]) && more.size() < 4) {
      more += static_cast<char>(text[end++]);
    }
    // Only 1万2000 style: up to four digits, then a multiplier or the end.
    if (end < text.size() && IsAsciiDigit(text[end])) break;
    sum.SetCoefficient(StripZeros(more));
    i = end;
    length = i;
  }
  return Finish(sum, length);
}

ScannedNumber ScanKanjiNumerals(std::u32string_view text) {
  MultiplierSum sum;
  std::size_t i = 0;
  std::size_t length = 0;
  while (i < text.size()) {
    if (KanjiDigit(text[i]) >= 0) {
      if (sum.HasCoefficient()) break;
      std::string digits;
      // A run of digits is read by position: 二〇二六 is 2026. A 21st digit is left in the text,
      // because a coefficient is then already waiting.
      while (i < text.size() && KanjiDigit(text[i]) >= 0 &&
             digits.size() < kMaxValueDigits) {
        digits += static_cast<char>('0' + KanjiDigit(text[i++]));
      }
      // So 〇〇七 is the value 7, while ScanDigits keeps 007 digit by digit.
      sum.SetCoefficient(StripZeros(digits));
      length = i;
    } else if (MultiplierPower(text[i]) > 0) {
      if (!sum.AddMultiplier(MultiplierPower(text[i]))) break;
      length = ++i;
    } else {
      break;
    }
  }
  // Nothing fitted, as with 万 at the very start.
  if (length == 0) return {};
  return Finish(sum, length);
}

std::u32string ReadNumber(const WrittenNumber& number,
                          const CounterRule* counter, bool afterMonth) {
  // Digits read singly cause no sound change, so the counter stays plain.
  if (number.digitByDigit) {
    std::u32string text = DigitsOneByOne(number.integer);
    if (counter) text += counter->plain;
    return text;
  }
  if (number.hasFraction) {
    std::vector<Element> elements = IntegerElements(number.integer);
    // The point acts as a counter on the integer part: 1.5 gives イッ, テン, ゴ and 10.5 starts with
    // ジュッテン.
    const CounterRule point = {
        .plain = U"テン", .sokuon = kSokuonOne | kSokuonEight | kSokuonTen};
    const std::u32string_view pointText = ApplyCounter(elements, point);
    std::u32string text = Join(elements);
    text += pointText;
    // Zeros count here: 2.05 ends in ゼロゴ.
    text += DigitsOneByOne(number.fraction);
    if (number.unitAfterFraction > 0) {
      text += GroupUnit(number.unitAfterFraction).plain;
    }
    if (counter) text += counter->plain;
    return text;
  }
  if (counter) {
    // Tested before the exceptions, so that a day count of 1 never reaches them; after a month it
    // does.
    if (counter->day && number.integer == "1" && !afterMonth) {
      return U"イチニチ";
    }
    for (const CounterException& e : counter->exceptions) {
      // Compares the whole number, so an exception for 20 leaves 120 alone.
      if (e.number == number.integer) return std::u32string(e.reading);
    }
  }
  std::vector<Element> elements = IntegerElements(number.integer);
  if (!counter) return Join(elements);
  // Must come before Join, since it may rewrite the last element.
  const std::u32string_view counterText = ApplyCounter(elements, *counter);
  return Join(elements) + std::u32string(counterText);
}
