/*
 * Turns a number at the start of a text into its katakana reading. A scanner collects digits and
 * multipliers into a decimal string, MatchCounter finds the longest counter that starts the text
 * it is given, and ReadNumber joins the two. For reading, the integer becomes a list of words, and
 * the counter may change the last word while the end of that word selects the counter's own form.
 * The same mechanism joins 万, 億, 兆 and 京 to the group before them and テン to the integer before a
 * decimal point. Values stay strings throughout, because 20 digits don't fit in 64 bits. The
 * counter table is built once, on first use, and not changed after that.
 */
#include "speech/linux/NumberReading.h"

#include <array>
#include <vector>

namespace {

// Which number endings shorten to a ッ before a counter. 6 and 100 belong only to this wider set:
// 6個 is ロッコ, while 6冊, with the narrower set below, stays ロクサツ.
constexpr unsigned kSokuonAll =
    kSokuonOne | kSokuonSix | kSokuonEight | kSokuonTen | kSokuonHundred;
constexpr unsigned kSokuonOneEightTen = kSokuonOne | kSokuonEight | kSokuonTen;

// Longest integer read as a value: up to the 京 group.
constexpr std::size_t kMaxValueDigits = 20;

// Exceptions are compared with the whole integer, not its last digit, so 12人 finds none here and
// is built from its parts as ジューニニン.
constexpr CounterException kPeople[] = {{"1", U"ヒトリ"}, {"2", U"フタリ"}};
// 14, 20 and 24 need entries of their own because only whole numbers match. 17 and 19 have none
// and get シチ and ク from the rule instead: 17日 is ジューシチニチ. The entry for 1 is reached only after a
// month, since ReadNumber answers a lone 1日 before it looks here.
constexpr CounterException kDays[] = {
    {"1", U"ツイタチ"},       {"2", U"フツカ"},        {"3", U"ミッカ"},
    {"4", U"ヨッカ"},         {"5", U"イツカ"},        {"6", U"ムイカ"},
    {"7", U"ナノカ"},         {"8", U"ヨーカ"},        {"9", U"ココノカ"},
    {"10", U"トーカ"},        {"14", U"ジューヨッカ"}, {"20", U"ハツカ"},
    {"24", U"ニジューヨッカ"}};
// An exception replaces number and counter together, so each reading must carry the カン of 日間
// itself.
constexpr CounterException kDaySpans[] = {
    {"1", U"イチニチカン"},       {"2", U"フツカカン"},
    {"3", U"ミッカカン"},         {"4", U"ヨッカカン"},
    {"5", U"イツカカン"},         {"6", U"ムイカカン"},
    {"7", U"ナノカカン"},         {"8", U"ヨーカカン"},
    {"9", U"ココノカカン"},       {"10", U"トーカカン"},
    {"14", U"ジューヨッカカン"},  {"20", U"ハツカカン"},
    {"24", U"ニジューヨッカカン"}};
// The rule for つ has an empty plain form, so a number outside this table is read with nothing
// after it: 11つ gives ジューイチ.
constexpr CounterException kThings[] = {
    {"1", U"ヒトツ"},   {"2", U"フタツ"}, {"3", U"ミッツ"}, {"4", U"ヨッツ"},
    {"5", U"イツツ"},   {"6", U"ムッツ"}, {"7", U"ナナツ"}, {"8", U"ヤッツ"},
    {"9", U"ココノツ"}, {"10", U"トー"}};
constexpr CounterException kDayOrdinals[] = {
    {"1", U"イチニチメ"}, {"2", U"フツカメ"}, {"3", U"ミッカメ"},
    {"4", U"ヨッカメ"},   {"5", U"イツカメ"}, {"6", U"ムイカメ"},
    {"7", U"ナノカメ"},   {"8", U"ヨーカメ"}, {"9", U"ココノカメ"},
    {"10", U"トーカメ"}};
constexpr CounterException kPeopleOrdinals[] = {{"1", U"ヒトリメ"},
                                                {"2", U"フタリメ"}};
constexpr CounterException kThingOrdinals[] = {
    {"1", U"ヒトツメ"}, {"2", U"フタツメ"}, {"3", U"ミッツメ"},
    {"4", U"ヨッツメ"}, {"5", U"イツツメ"}, {"6", U"ムッツメ"},
    {"7", U"ナナツメ"}, {"8", U"ヤッツメ"}, {"9", U"ココノツメ"},
    {"10", U"トーメ"}};
// Only exactly 20 is replaced; 21歳 goes through the rule and becomes ニジューイッサイ.
constexpr CounterException kAge[] = {{"20", U"ハタチ"}};

// For counters whose own sound doesn't change. The rule holds views, not copies, so the texts
// passed in must outlive it, as string literals do.
CounterRule Rule(std::u32string_view surface, std::u32string_view plain,
                 unsigned sokuon = 0) {
  CounterRule rule;
  rule.surface = surface;
  rule.plain = plain;
  rule.sokuon = sokuon;
  return rule;
}

// For counters whose first sound changes: 本 gives イッポン after a ッ, サンボン after a ン and ニホン
// otherwise.
CounterRule Rule(std::u32string_view surface, std::u32string_view plain,
                 std::u32string_view afterSokuon, std::u32string_view afterN,
                 unsigned sokuon, bool fourTakesAfterN = false) {
  CounterRule rule = Rule(surface, plain, sokuon);
  rule.afterSokuon = afterSokuon;
  rule.afterN = afterN;
  rule.fourTakesAfterN = fourTakesAfterN;
  return rule;
}

// The With functions take a rule by value and return the changed copy, so that they can be nested
// inside the table's initialiser. The text given here replaces the word ヨン whenever the number
// ends in the digit 4: 14年 is ジューヨネン.
CounterRule WithFour(CounterRule rule, std::u32string_view four) {
  rule.four = four;
  return rule;
}

CounterRule WithSevenNine(CounterRule rule, std::u32string_view seven,
                          std::u32string_view nine) {
  rule.seven = seven;
  rule.nine = nine;
  return rule;
}

// Stores a span only, so the array must live as long as the rule; the constant tables above last
// for the whole program.
CounterRule WithExceptions(CounterRule rule,
                           std::span<const CounterException> exceptions) {
  rule.exceptions = exceptions;
  return rule;
}

// The order of the entries doesn't decide between 分 and 分間, because MatchCounter takes the longest
// surface. It matters only for two entries with the same surface, where the earlier one wins.
std::vector<CounterRule> MakeCounters() {
  std::vector<CounterRule> rules = {
      Rule(U"本", U"ホン", U"ポン", U"ボン", kSokuonAll),
      Rule(U"匹", U"ヒキ", U"ピキ", U"ビキ", kSokuonAll),
      Rule(U"杯", U"ハイ", U"パイ", U"バイ", kSokuonAll),
      Rule(U"分", U"フン", U"プン", U"プン", kSokuonAll, true),
      Rule(U"分間", U"フンカン", U"プンカン", U"プンカン", kSokuonAll, true),
      Rule(U"泊", U"ハク", U"パク", U"パク", kSokuonAll, true),
      Rule(U"発", U"ハツ", U"パツ", U"パツ", kSokuonAll, true),
      Rule(U"歩", U"ホ", U"ポ", U"ポ", kSokuonAll),
      Rule(U"階", U"カイ", U"カイ", U"ガイ", kSokuonAll),
      Rule(U"軒", U"ケン", U"ケン", U"ゲン", kSokuonAll),
      Rule(U"足", U"ソク", U"ソク", U"ゾク", kSokuonOneEightTen),
      Rule(U"個", U"コ", kSokuonAll),
      Rule(U"回", U"カイ", kSokuonAll),
      Rule(U"回目", U"カイメ", kSokuonAll),
      Rule(U"件", U"ケン", kSokuonAll),
      Rule(U"キロ", U"キロ", kSokuonAll),
      Rule(U"冊", U"サツ", kSokuonOneEightTen),
      Rule(U"点", U"テン", kSokuonOneEightTen),
      Rule(U"頭", U"トー", kSokuonOneEightTen),
      Rule(U"通", U"ツー", kSokuonOneEightTen),
      Rule(U"着", U"チャク", kSokuonOneEightTen),
      Rule(U"週", U"シュー", kSokuonOneEightTen),
      Rule(U"週間", U"シューカン", kSokuonOneEightTen),
      Rule(U"センチ", U"センチ", kSokuonOneEightTen),
      Rule(U"%", U"パーセント", kSokuonTen),
      Rule(U"パーセント", U"パーセント", kSokuonTen),
      WithExceptions(Rule(U"歳", U"サイ", kSokuonOneEightTen), kAge),
      WithExceptions(Rule(U"才", U"サイ", kSokuonOneEightTen), kAge),
      WithFour(Rule(U"年", U"ネン"), U"ヨ"),
      WithFour(Rule(U"年間", U"ネンカン"), U"ヨ"),
      WithFour(Rule(U"年生", U"ネンセー"), U"ヨ"),
      WithFour(Rule(U"円", U"エン"), U"ヨ"),
      WithFour(WithSevenNine(Rule(U"時", U"ジ"), U"シチ", U"ク"), U"ヨ"),
      WithFour(WithSevenNine(Rule(U"時間", U"ジカン"), U"ナナ", U"ク"), U"ヨ"),
      WithFour(WithExceptions(Rule(U"人", U"ニン"), kPeople), U"ヨ"),
      WithFour(WithExceptions(Rule(U"人目", U"ニンメ"), kPeopleOrdinals),
               U"ヨ"),
      WithExceptions(Rule(U"日目", U"ニチメ"), kDayOrdinals),
      WithFour(Rule(U"年目", U"ネンメ"), U"ヨ"),
      Rule(U"個目", U"コメ", kSokuonAll),
      Rule(U"本目", U"ホンメ", U"ポンメ", U"ボンメ", kSokuonAll),
      WithExceptions(Rule(U"つ", U""), kThings),
      WithExceptions(Rule(U"つ目", U"メ"), kThingOrdinals),
      WithFour(Rule(U"年度", U"ネンド"), U"ヨ"),
      WithFour(Rule(U"円玉", U"エンダマ"), U"ヨ"),
      Rule(U"世紀", U"セーキ", kSokuonOneEightTen),
      Rule(U"丁目", U"チョーメ", kSokuonOneEightTen),
      Rule(U"曲", U"キョク", kSokuonAll),
      Rule(U"校", U"コー", kSokuonAll),
      Rule(U"期", U"キ", kSokuonAll),
      Rule(U"社", U"シャ", kSokuonOneEightTen),
      Rule(U"章", U"ショー"),
      Rule(U"部", U"ブ"),
      Rule(U"巻", U"カン"),
      Rule(U"話", U"ワ"),
      Rule(U"代", U"ダイ"),
      Rule(U"番地", U"バンチ"),
      Rule(U"条", U"ジョー"),
      Rule(U"段", U"ダン"),
      Rule(U"度目", U"ドメ"),
      Rule(U"割", U"ワリ"),
      Rule(U"秒間", U"ビョーカン"),
      Rule(U"号室", U"ゴーシツ"),
      Rule(U"号車", U"ゴーシャ"),
      WithExceptions(Rule(U"日間", U"ニチカン"), kDaySpans),
      Rule(U"枚", U"マイ"),
      Rule(U"台", U"ダイ"),
      Rule(U"度", U"ド"),
      Rule(U"℃", U"ド"),
      Rule(U"番", U"バン"),
      Rule(U"番目", U"バンメ"),
      Rule(U"倍", U"バイ"),
      Rule(U"秒", U"ビョー"),
      Rule(U"号", U"ゴー"),
      Rule(U"名", U"メー"),
      Rule(U"位", U"イ"),
      // Units written in Latin letters after a number.
      Rule(U"kg", U"キログラム", kSokuonAll),
      Rule(U"km", U"キロメートル", kSokuonAll),
      Rule(U"cm", U"センチメートル", kSokuonOneEightTen),
      Rule(U"mm", U"ミリメートル"),
      Rule(U"m", U"メートル"),
      Rule(U"g", U"グラム"),
      Rule(U"mg", U"ミリグラム"),
      Rule(U"ml", U"ミリリットル"),
      Rule(U"mL", U"ミリリットル"),
      Rule(U"L", U"リットル"),
      Rule(U"KB", U"キロバイト", kSokuonAll),
      Rule(U"kB", U"キロバイト", kSokuonAll),
      Rule(U"MB", U"メガバイト"),
      Rule(U"GB", U"ギガバイト"),
      Rule(U"TB", U"テラバイト"),
      Rule(U"Hz", U"ヘルツ"),
      Rule(U"kHz", U"キロヘルツ", kSokuonAll),
      Rule(U"MHz", U"メガヘルツ"),
      Rule(U"GHz", U"ギガヘルツ"),
      Rule(U"dB", U"デシベル"),
      Rule(U"ドル", U"ドル"),
      Rule(U"ユーロ", U"ユーロ"),
      Rule(U"ポンド", U"ポンド"),
  };
  // 4月, 7月 and 9月 become シガツ, シチガツ and クガツ through the digit replacements, so 月 needs no
  // exceptions.
  CounterRule month =
      WithFour(WithSevenNine(Rule(U"月", U"ガツ"), U"シチ", U"ク"), U"シ");
  month.month = true;
  rules.push_back(month);
  CounterRule day = WithSevenNine(WithExceptions(Rule(U"日", U"ニチ"), kDays),
                                  U"シチ", U"ク");
  // Makes ReadNumber say イチニチ for a 1日 that doesn't follow a month.
  day.day = true;
  rules.push_back(day);
  for (std::u32string_view months : {U"ヶ月", U"か月", U"カ月", U"ヵ月",
                                     U"ケ月", U"箇月", U"ヶ月間", U"か月間"}) {
    // The size counts code points: ヶ月 has 2 and gets カゲツ, ヶ月間 has 3 and gets カゲツカン. A spelling of
    // another length would need its own case.
    rules.push_back(Rule(months, months.size() == 2 ? U"カゲツ" : U"カゲツカン",
                         kSokuonAll));
  }
  for (std::u32string_view places : {U"ヶ所", U"か所", U"カ所", U"箇所"}) {
    rules.push_back(Rule(places, U"カショ", kSokuonAll));
  }
  for (std::u32string_view countries : {U"ヶ国", U"か国", U"カ国"}) {
    rules.push_back(Rule(countries, U"カコク", kSokuonAll));
  }
  return rules;
}

// The local static is built at the first call and then kept unchanged, so pointers into it stay
// valid for the rest of the program.
const std::vector<CounterRule>& Counters() {
  static const std::vector<CounterRule> counters = MakeCounters();
  return counters;
}

// The words for 4, 7 and 9 equal the defaults in CounterRule. ApplyCounter always overwrites these
// three, so changing one here alone would give different readings with and without a counter.
constexpr std::array<std::u32string_view, 10> kDigits = {
    U"ゼロ", U"イチ", U"ニ",   U"サン", U"ヨン",
    U"ゴ",   U"ロク", U"ナナ", U"ハチ", U"キュー"};

// One word of an integer's reading; a counter may change the last one.
struct Element {
  // Tells how the word ends, which is what ApplyCounter decides by: by digit for Digit, in ジュー, in
  // ヒャク, ビャク or ピャク, in セン or ゼン, or in a group unit.
  enum Kind { Digit, Ten, Hundred, Thousand, Big };
  std::u32string text;
  Kind kind = Digit;
  int digit = 0;  // the digit of a Digit element, the power of a Big one
};

// The readings of the group units 万, 億, 兆 and 京 as counters of the
// group before them (1兆 イッチョー).
CounterRule GroupUnit(int power) {
  // The callers pass 4, 8, 12 or 16 only, so the default case stands for 京. The surface stays
  // empty because these rules are used directly and not looked up in a text.
  switch (power) {
    case 4:
      return Rule(U"", U"マン");
    case 8:
      return Rule(U"", U"オク");
    case 12:
      return Rule(U"", U"チョー", kSokuonOneEightTen);
    default:
      return Rule(U"", U"ケー", kSokuonAll);
  }
}

std::u32string_view Form(std::u32string_view form, std::u32string_view plain) {
  return form.empty() ? plain : form;
}

// Changes the last element for `rule` and gives the counter's form.
std::u32string_view ApplyCounter(std::vector<Element>& elements,
                                 const CounterRule& rule) {
  // The list must not be empty. IntegerElements ensures this by giving ゼロ for zero and at least
  // one word for any other number without leading zeros.
  Element& last = elements.back();
  const std::u32string_view sokuon = Form(rule.afterSokuon, rule.plain);
  const std::u32string_view afterN = Form(rule.afterN, rule.plain);
  switch (last.kind) {
    case Element::Digit:
      switch (last.digit) {
        // Without the matching bit the word stays イチ and the counter plain, as in 1枚 イチマイ.
        case 1:
          if (!(rule.sokuon & kSokuonOne)) return rule.plain;
          last.text = U"イッ";
          return sokuon;
        case 3:
          return afterN;
        // The word is replaced whatever form the counter takes: 4分 is ヨンプン because fourTakesAfterN
        // is set, 4本 is ヨンホン because it isn't.
        case 4:
          last.text = rule.four;
          return rule.fourTakesAfterN ? afterN : rule.plain;
        case 6:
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
    // Replacing just the last character also serves the changed hundreds: 300本 turns サンビャク into
    // サンビャッ and gives サンビャッポン.
    case Element::Hundred:
      if (!(rule.sokuon & kSokuonHundred)) return rule.plain;
      last.text.back() = U'ッ';  // ヒャク → ヒャッ
      return sokuon;
    // セン and ゼン both end in ン, so thousands take that form without looking at the sokuon bits:
    // 1000本 is センボン.
    case Element::Thousand:
      return afterN;
    case Element::Big:
      // Of the group units only マン ends in ン: 10000本 is イチマンボン, while 億, 兆 and 京 take the plain
      // form.
      return last.digit == 4 ? afterN : rule.plain;
  }
  return rule.plain;
}

// The elements of one group of up to four digits (1-9999).
void AppendGroup(std::string_view digits, std::vector<Element>& elements) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int d = digits[i] - '0';
    // A zero has no word, but the later digits keep their place: 305 gives サンビャク and ゴ.
    if (d == 0) continue;
    const std::size_t place = n - 1 - i;
    Element e;
    e.digit = d;
    if (place == 3) {
      e.kind = Element::Thousand;
      // 1 is left unspoken before セン, and 3 and 8 have fused forms. Hundreds work alike with 3, 6
      // and 8, and tens only drop the 1.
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
  // Rounds up so that a short leading group counts too. For 12345 that is 2 groups: the first pass
  // ends at 5 - 4 = 1 and takes "1", the second takes "2345".
  const std::size_t groups = (n + 3) / 4;
  std::size_t start = 0;
  for (std::size_t g = groups; g-- > 0;) {
    const std::size_t end = n - g * 4;
    const std::string_view group = digits.substr(start, end - start);
    start = end;
    // An empty group also loses its unit: 100000001 is イチオクイチ, without マン.
    if (group.find_first_not_of('0') == std::string_view::npos) continue;
    AppendGroup(group, elements);
    if (g > 0) {
      const CounterRule unit = GroupUnit(static_cast<int>(g * 4));
      // Must come before the unit is appended, because it changes the last word of the group,
      // which is still the last element here. The returned view points to a literal, so growing
      // the list doesn't harm it.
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

// Each character is used as an index into kDigits, so the text may hold ASCII digits only. Zeros
// are spoken: 090 is ゼロキューゼロ.
std::u32string DigitsOneByOne(std::string_view digits) {
  std::u32string text;
  for (char c : digits) text += kDigits[c - '0'];
  return text;
}

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

int KanjiDigit(char32_t c) {
  static constexpr std::u32string_view kKanji = U"〇一二三四五六七八九";
  // The position in the string is the digit's value, so the order of the characters must not
  // change.
  const std::size_t i = kKanji.find(c);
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
      return 0;
  }
}

std::string StripZeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  return digits;
}

// Sum of two non-negative decimal numbers.
std::string Add(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // Adds from the right, and a last carry gets a turn of its own: 95 + 7 writes 2, then 0, then
  // the carried 1, giving 102.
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
      // Multipliers must fall within a group, so 千 may be followed by 十 but not the other way
      // round. A missing coefficient counts as 1, which makes 十四 14.
      if (power >= lastSmall_) return false;
      section_ = Add(section_, Shift(current_.empty() ? "1" : current_, power));
      lastSmall_ = power;
    } else {
      if (power >= lastBig_) return false;
      // A group unit needs something to multiply: a 万 on its own, or straight after 億, is refused.
      if (section_ == "0" && current_.empty()) return false;
      // For 1億2000万 the total is 100000000 after 億; 万 then adds 2000 shifted by 4 and makes it
      // 120000000.
      total_ =
          Add(total_,
              Shift(Add(section_, current_.empty() ? "0" : current_), power));
      section_ = "0";
      lastBig_ = power;
      // Opens the next group, in which 千, 百 and 十 may appear again.
      lastSmall_ = 4;
    }
    current_.clear();
    return true;
  }
  // The scanners ask this before they accept more digits, since a second run must not overwrite a
  // coefficient that no multiplier has used yet.
  bool HasCoefficient() const { return !current_.empty(); }
  void SetCoefficient(std::string digits) { current_ = std::move(digits); }
  std::string Total() const {
    // Counts the open group and an unused coefficient as well: 二千二十六 ends with 2020 in the section
    // and 6 still waiting, which makes 2026.
    return Add(total_, Add(section_, current_.empty() ? "0" : current_));
  }

 private:
  std::string total_ = "0";
  std::string section_ = "0";
  // Empty means that no digits were given, which AddMultiplier treats differently from a written
  // "0".
  std::string current_;
  // One above the 16 of 京, so that any group unit may come first; the 4 below does the same for 千.
  int lastBig_ = 17;
  int lastSmall_ = 4;
};

ScannedNumber Finish(const MultiplierSum& sum, std::size_t length) {
  ScannedNumber scanned;
  scanned.length = length;
  scanned.number.integer = sum.Total();
  // A multiplier can push the value past the limit: 10000京 has 21 digits and is read digit by
  // digit, while 9999京 has 20 and is still a value.
  if (scanned.number.integer.size() > kMaxValueDigits) {
    scanned.number.digitByDigit = true;
  }
  return scanned;
}

}  // namespace

bool IsKanjiNumeral(char32_t c) {
  return KanjiDigit(c) >= 0 || MultiplierPower(c) > 0;
}

// Works in stages: the leading digits, then thousands separators, then either a decimal part,
// which ends the scan, or kanji multipliers. Characters that don't fit are left out of the length,
// so the caller finds them still in the text.
ScannedNumber ScanDigits(std::u32string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  if (i == 0) return {};
  std::string digits;
  for (std::size_t k = 0; k < i; ++k) digits += static_cast<char>(text[k]);

  ScannedNumber scanned;
  // Such runs keep their zeros and end here, without a look at separators, decimals or
  // multipliers. A single 0 passes on, so that 0.5 is read as a decimal.
  if ((digits.size() > 1 && digits[0] == '0') ||
      digits.size() > kMaxValueDigits) {
    scanned.number.integer = digits;
    scanned.number.digitByDigit = true;
    scanned.length = i;
    return scanned;
  }
  // 1,000,000: separators only between groups of exactly three digits.
  if (digits.size() <= 3) {
    // Looks one character past the three digits: in 1,0000 a fourth one follows, so the number is
    // just 1 and the comma stays in the text.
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
  // The point belongs to the number only if a digit follows; a full stop after 3 is left alone.
  if (i + 1 < text.size() && text[i] == U'.' && IsAsciiDigit(text[i + 1])) {
    std::size_t end = i + 1;
    while (end < text.size() && IsAsciiDigit(text[end])) ++end;
    scanned.number.integer = StripZeros(digits);
    scanned.number.hasFraction = true;
    for (std::size_t k = i + 1; k < end; ++k) {
      scanned.number.fraction += static_cast<char>(text[k]);
    }
    scanned.length = end;
    // Only one unit from 万 upwards is taken after a decimal; a 千, 百 or 十 stays in the text.
    if (end < text.size() && MultiplierPower(text[end]) >= 4) {
      scanned.number.unitAfterFraction = MultiplierPower(text[end]);
      ++scanned.length;
    }
    return scanned;
  }

  MultiplierSum sum;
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
    // A group holds at most four digits. In 1万20000 a fifth follows, so the whole run is given up
    // and the number ends after 万, as 10000.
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

// Handles both styles with one sum: 二〇二六 is a single run of digits that stays the coefficient,
// while 二千二十六 alternates digits and multipliers.
ScannedNumber ScanKanjiNumerals(std::u32string_view text) {
  MultiplierSum sum;
  std::size_t i = 0;
  std::size_t length = 0;
  while (i < text.size()) {
    if (KanjiDigit(text[i]) >= 0) {
      // Reached with a coefficient only when the run below stopped at its limit of 20 digits; the
      // number then ends there.
      if (sum.HasCoefficient()) break;
      std::string digits;
      while (i < text.size() && KanjiDigit(text[i]) >= 0 &&
             digits.size() < kMaxValueDigits) {
        digits += static_cast<char>('0' + KanjiDigit(text[i++]));
      }
      // Leading zeros are dropped here, unlike in ScanDigits: 〇〇七 is 7.
      sum.SetCoefficient(StripZeros(digits));
      length = i;
    } else if (MultiplierPower(text[i]) > 0) {
      if (!sum.AddMultiplier(MultiplierPower(text[i]))) break;
      length = ++i;
    } else {
      break;
    }
  }
  // A text can start with a kanji numeral and still hold no number, as with a lone 万, which the
  // sum refuses.
  if (length == 0) return {};
  return Finish(sum, length);
}

const CounterRule* MatchCounter(std::u32string_view text) {
  const CounterRule* best = nullptr;
  for (const CounterRule& rule : Counters()) {
    if (text.starts_with(rule.surface) &&
        (!best || rule.surface.size() > best->surface.size())) {
      best = &rule;
    }
  }
  return best;
}

// Any value outside 0-9 gives an empty view rather than an index outside the table.
std::u32string_view DigitName(int digit) {
  return digit >= 0 && digit <= 9 ? kDigits[digit] : U"";
}

std::u32string ReadNumber(const WrittenNumber& number,
                          const CounterRule* counter, bool afterMonth) {
  // Must come first: these digits may have leading zeros or exceed the 20 that IntegerElements can
  // take. The counter follows without sound changes, so 007番 is ゼロゼロナナバン.
  if (number.digitByDigit) {
    std::u32string text = DigitsOneByOne(number.integer);
    if (counter) text += counter->plain;
    return text;
  }
  if (number.hasFraction) {
    std::vector<Element> elements = IntegerElements(number.integer);
    // Treats the point as a counter of the integer part, so 1.5 is イッテンゴ and 10.5 ジュッテンゴ.
    const CounterRule point = Rule(U"", U"テン", kSokuonOneEightTen);
    const std::u32string_view pointText = ApplyCounter(elements, point);
    std::u32string text = Join(elements);
    text += pointText;
    text += DigitsOneByOne(number.fraction);
    if (number.unitAfterFraction > 0) {
      text += GroupUnit(number.unitAfterFraction).plain;
    }
    // After a fraction the counter keeps its plain form, and exceptions aren't consulted: 1.5本 is
    // イッテンゴホン.
    if (counter) text += counter->plain;
    return text;
  }
  if (counter) {
    // Has to stand before the exceptions, where 1 would be found as ツイタチ.
    if (counter->day && number.integer == "1" && !afterMonth) {
      return U"イチニチ";
    }
    for (const CounterException& e : counter->exceptions) {
      if (e.number == number.integer) return std::u32string(e.reading);
    }
  }
  std::vector<Element> elements = IntegerElements(number.integer);
  if (!counter) return Join(elements);
  // Must run before Join, because it rewrites the last word: for 16本 ロク becomes ロッ and ポン is
  // returned, which gives ジューロッポン.
  const std::u32string_view counterText = ApplyCounter(elements, *counter);
  return Join(elements) + std::u32string(counterText);
}
