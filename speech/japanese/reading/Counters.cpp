/*
 * Builds a table of Japanese counters and unit names with their katakana readings and finds the
 * entry that starts a given text. Small helpers put a rule together from the inside out: Rule sets
 * the sounds, and the With functions override single digits or add whole readings. The table is
 * built on the first lookup, and MatchCounter hands out pointers into it. Joining the number to
 * the counter is left to the caller, who gets the forms and flags for it.
 */
#include "speech/japanese/reading/Counters.h"

#include <vector>

namespace {

// For counters that geminate after 6 and 100 as well: 6本 ロッポン, 100本 ヒャッポン.
constexpr unsigned kSokuonAll =
    kSokuonOne | kSokuonSix | kSokuonEight | kSokuonTen | kSokuonHundred;
// Leaves out 6 and 100: 1冊 is イッサツ and 8冊 ハッサツ, but 6冊 stays ロクサツ.
constexpr unsigned kSokuonOneEightTen = kSokuonOne | kSokuonEight | kSokuonTen;

constexpr CounterException kPeople[] = {{"1", U"ヒトリ"}, {"2", U"フタリ"}};
// Keyed by the whole number, so 14 and 24 need entries of their own beside 4; 13日 has none and
// follows the rule, ジューサンニチ.
constexpr CounterException kDays[] = {
    {"1", U"ツイタチ"},       {"2", U"フツカ"},        {"3", U"ミッカ"},
    {"4", U"ヨッカ"},         {"5", U"イツカ"},        {"6", U"ムイカ"},
    {"7", U"ナノカ"},         {"8", U"ヨーカ"},        {"9", U"ココノカ"},
    {"10", U"トーカ"},        {"14", U"ジューヨッカ"}, {"20", U"ハツカ"},
    {"24", U"ニジューヨッカ"}};
// The readings of kDays with カン added, except that 1 is イチニチカン and not built on ツイタチ.
constexpr CounterException kDaySpans[] = {
    {"1", U"イチニチカン"},       {"2", U"フツカカン"},
    {"3", U"ミッカカン"},         {"4", U"ヨッカカン"},
    {"5", U"イツカカン"},         {"6", U"ムイカカン"},
    {"7", U"ナノカカン"},         {"8", U"ヨーカカン"},
    {"9", U"ココノカカン"},       {"10", U"トーカカン"},
    {"14", U"ジューヨッカカン"},  {"20", U"ハツカカン"},
    {"24", U"ニジューヨッカカン"}};
// These carry the whole sound, since the rule for つ has an empty plain form and adds nothing by
// itself.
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
// Shared by 歳 and 才; other ages follow the rule, as 21歳 ニジューイッサイ.
constexpr CounterException kAge[] = {{"20", U"ハタチ"}};

// Stores views, not copies of the text, so the arguments must outlive the table, as string
// literals do. With only a plain form given, gemination changes the number and leaves the counter
// alone: 1個 イッコ.
CounterRule Rule(std::u32string_view surface, std::u32string_view plain,
                 unsigned sokuon = 0) {
  CounterRule rule;
  rule.surface = surface;
  rule.plain = plain;
  rule.sokuon = sokuon;
  return rule;
}

// For counters whose first sound can change: with ホン, ポン and ボン, 2本 is ニホン, 1本 イッポン and 3本 サンボン.
// The last flag separates 4分 ヨンプン from 4本 ヨンホン.
CounterRule Rule(std::u32string_view surface, std::u32string_view plain,
                 std::u32string_view afterSokuon, std::u32string_view afterN,
                 unsigned sokuon, bool fourTakesAfterN = false) {
  CounterRule rule = Rule(surface, plain, sokuon);
  rule.afterSokuon = afterSokuon;
  rule.afterN = afterN;
  rule.fourTakesAfterN = fourTakesAfterN;
  return rule;
}

// Takes the rule by value and returns it changed, so that calls can be nested in the table. 4年
// becomes ヨネン where the default would give ヨンネン.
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

// The span does not own its entries; the array must live as long as the table, as the constants
// above do.
CounterRule WithExceptions(CounterRule rule,
                           std::span<const CounterException> exceptions) {
  rule.exceptions = exceptions;
  return rule;
}

std::vector<CounterRule> MakeCounters() {
  // Order matters to a lookup only if two surfaces are the same: the first then wins. Surfaces are
  // compared exactly, so KB and kB both need a line. Digits can differ between near words, as 7時
  // シチジ but 7時間 ナナジカン. The percent sign geminates after 10 alone: 10% ジュッパーセント, 1% イチパーセント.
  std::vector<CounterRule> rules = {
      Rule(U"本", U"ホン", U"ポン", U"ボン", kSokuonAll),
      Rule(U"匹", U"ヒキ", U"ピキ", U"ビキ", kSokuonAll),
      Rule(U"杯", U"ハイ", U"パイ", U"バイ", kSokuonAll),
      Rule(U"分", U"フン", U"プン", U"プン", kSokuonAll, true),
      Rule(U"分間", U"フンカン", U"プンカン", U"プンカン", kSokuonAll, true),
      // A fraction, when a number follows (3分の1 サンブンノイチ).
      Rule(kFractionCounter, U"ブンノ"),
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
  // Gives 4月 シガツ, 7月 シチガツ and 9月 クガツ in place of the default digits.
  CounterRule month =
      WithFour(WithSevenNine(Rule(U"月", U"ガツ"), U"シチ", U"ク"), U"シ");
  // No helper sets this flag, and push_back stores a copy, so it must be set before that.
  month.month = true;
  rules.push_back(month);
  // 7 and 9 themselves are in kDays; the digit forms serve numbers such as 17日 ジューシチニチ and 19日
  // ジュークニチ.
  CounterRule day = WithSevenNine(WithExceptions(Rule(U"日", U"ニチ"), kDays),
                                  U"シチ", U"ク");
  day.day = true;
  rules.push_back(day);
  for (std::u32string_view months : {U"ヶ月", U"か月", U"カ月", U"ヵ月",
                                     U"ケ月", U"箇月", U"ヶ月間", U"か月間"}) {
    // The size counts UTF-32 characters: ヶ月 has 2 and is カゲツ, ヶ月間 has 3 and is カゲツカン. A spelling
    // of another length would need this test changed.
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

const std::vector<CounterRule>& Counters() {
  // Built once, with thread-safe initialization, and const afterwards, so pointers to its rules
  // stay valid while the program runs.
  static const std::vector<CounterRule> counters = MakeCounters();
  return counters;
}

}  // namespace

// Goes through the whole table, as a longer surface may stand after a shorter one: 日目 beats 日, and
// 分の beats 分 in 分の1. What follows the surface is not looked at. Empty text gives null, since no
// surface is empty.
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
