// Build-time tool: asks UnicodeForms.h (the ICU implementation) about every
// code point and writes its answers as a C++ source in the layout of
// UnicodeTableLayout.h, for the builds that have no ICU:
//   make_unicode_table OUT.cpp
// Code points in a row with equal small answers share one run; plain forms
// and historic kana sounds are listed for the code points that have them,
// with their texts in one pool (each text once).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "speech/japanese/reading/UnicodeForms.h"
#include "speech/japanese/reading/unicode-table/UnicodeTableLayout.h"

namespace {

using unicode_table::CharacterRecord;
using unicode_table::kMaxRunLength;
using unicode_table::TextRun;

constexpr char32_t kLastCodePoint = 0x10FFFF;

// Each distinct value once, in the order first met.
template <typename Value>
class Pool {
 public:
  explicit Pool(Value none) { IndexOf(none); }
  std::size_t IndexOf(const Value& value) {
    const auto [at, added] = indexes_.emplace(value, values_.size());
    if (added) values_.push_back(value);
    return at->second;
  }
  const std::vector<Value>& Values() const { return values_; }

 private:
  std::map<Value, std::size_t> indexes_;
  std::vector<Value> values_;
};

// Texts of more than one character, each once.
struct TextPool {
  std::uint32_t OffsetOf(const std::u32string& text) {
    const auto [at, added] =
        offsets.emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (added) texts += text;
    return at->second;
  }
  std::u32string texts;
  std::map<std::u32string, std::uint32_t> offsets;
};

// The texts of a table, as runs of code points (see TextRun).
class TextRuns {
 public:
  void Add(char32_t c, const std::u32string& text, TextPool& pool);
  const std::vector<TextRun>& Runs() const { return runs_; }
  std::size_t Longest() const { return longest_; }

 private:
  // Whether `text` continues the last run at `c`, and with which step.
  bool Continues(char32_t c, const std::u32string& text, bool& step) const;

  std::vector<TextRun> runs_;
  std::u32string first_;  // the last run's first text
  std::size_t longest_ = 0;
};

bool TextRuns::Continues(char32_t c, const std::u32string& text,
                         bool& step) const {
  if (runs_.empty()) return false;
  const std::uint32_t shape = runs_.back().firstAndShape;
  const char32_t first = shape >> 8;
  const std::uint32_t count = (shape & 0x7F) + 1;
  if (c != first + count || count == kMaxRunLength ||
      text.size() != first_.size() ||
      text.compare(0, text.size() - 1, first_, 0, text.size() - 1) != 0) {
    return false;
  }
  const char32_t raise = text.back() - first_.back();
  step = count == 1 ? raise == 1 : (shape & 0x80) != 0;
  return raise == (step ? count : 0);
}

void TextRuns::Add(char32_t c, const std::u32string& text, TextPool& pool) {
  if (text.empty()) return;
  longest_ = std::max(longest_, text.size());
  if (bool step = false; Continues(c, text, step)) {
    runs_.back().firstAndShape += 1;
    if (step) runs_.back().firstAndShape |= 0x80;
    return;
  }
  const std::uint32_t payload = text.size() == 1
                                    ? static_cast<std::uint32_t>(text[0])
                                    : pool.OffsetOf(text);
  runs_.push_back({static_cast<std::uint32_t>(c) << 8,
                   static_cast<std::uint32_t>(text.size()) << 24 | payload});
  first_ = text;
}

struct Table {
  std::vector<std::uint32_t> runs;
  std::vector<std::uint16_t> runBlocks;
  std::vector<CharacterRecord> records;
  Pool<std::optional<long long>> wholeNumbers{std::nullopt};  // [0]: none
  Pool<std::u32string> names{U""};
  TextPool texts;
  TextRuns plainForms;
  TextRuns historicKanaSounds;
};

CharacterRecord RecordOf(char32_t c, Table& table) {
  const std::optional<long long> whole = WholeNumberValue(c);
  CharacterRecord record{};
  record.romanNumeral = RomanNumeralValue(c);
  record.wholeNumber =
      static_cast<std::uint16_t>(table.wholeNumbers.IndexOf(whole));
  record.characterClass = static_cast<std::uint8_t>(ClassOf(c));
  record.flags = static_cast<std::uint8_t>(
      (IsCombiningMark(c) ? unicode_table::kCombiningMark : 0) |
      (IsReadableScript(c) ? unicode_table::kReadableScript : 0));
  record.scriptName = static_cast<std::uint8_t>(
      table.names.IndexOf(std::u32string(ScriptName(c))));
  record.unreadableName = static_cast<std::uint8_t>(
      table.names.IndexOf(std::u32string(UnreadableName(c))));
  record.decimalDigit = static_cast<std::int8_t>(DecimalDigitValue(c));
  record.superscriptDigit = static_cast<std::int8_t>(SuperscriptDigit(c));
  return record;
}

// Whether every index and length fits its field.
bool Fits(const Table& table) {
  return table.runs.size() <= 0xFFFF &&
         table.records.size() <= unicode_table::kMaxRecords &&
         table.wholeNumbers.Values().size() <= 0xFFFF &&
         table.names.Values().size() <= 0xFF &&
         table.texts.texts.size() <= 0xFFFFFF &&
         table.plainForms.Longest() <= 0xFF &&
         table.historicKanaSounds.Longest() <= 0xFF;
}

// Starts a run at `c` unless `record` is the last run's.
void AddRecord(char32_t c, const CharacterRecord& record, Table& table) {
  constexpr std::uint32_t kRecordMask = unicode_table::kMaxRecords - 1;
  if (!table.runs.empty() &&
      table.records[table.runs.back() & kRecordMask] == record) {
    return;
  }
  const auto known =
      std::find(table.records.begin(), table.records.end(), record);
  const std::size_t index =
      static_cast<std::size_t>(known - table.records.begin());
  if (known == table.records.end()) table.records.push_back(record);
  table.runs.push_back(static_cast<std::uint32_t>(c)
                           << unicode_table::kRecordBits |
                       static_cast<std::uint32_t>(index));
}

Table MakeTable() {
  Table table;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    AddRecord(c, RecordOf(c, table), table);
    table.plainForms.Add(c, PlainForm(c), table.texts);
    table.historicKanaSounds.Add(c, HistoricKanaSound(c), table.texts);
  }
  // The run that holds each block's first code point, and the last run.
  for (std::size_t block = 0; block <= unicode_table::kBlocks; ++block) {
    const std::uint32_t first = static_cast<std::uint32_t>(block)
                                << unicode_table::kBlockBits;
    const auto after =
        std::upper_bound(table.runs.begin(), table.runs.end(), first,
                         [](std::uint32_t code, std::uint32_t run) {
                           return code < run >> unicode_table::kRecordBits;
                         });
    table.runBlocks.push_back(
        static_cast<std::uint16_t>(after - table.runs.begin() - 1));
  }
  return table;
}

std::string Hex(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", value);
  return text;
}

// {a,b,...}
std::string Braced(std::initializer_list<std::string> fields) {
  std::string out(1, '{');
  for (const std::string& field : fields) {
    if (out.size() > 1) out += ',';
    out += field;
  }
  out += '}';
  return out;
}

std::string Literal(const std::u32string& text) {
  std::string literal = "U\"";
  for (char32_t c : text) {
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(c));
    literal += escape;
  }
  return literal + "\"";
}

// `items` as the initialiser of an array named `name`, and a span over it.
template <typename Item, typename Write>
void WriteArray(std::ostream& out, const char* type, const char* name,
                const std::vector<Item>& items, Write write) {
  out << "constexpr " << type << " " << name << "Data[] = {\n";
  std::size_t column = 0;
  for (const Item& item : items) {
    std::string text = write(item) + ",";
    if (column + text.size() + 1 > 78) {
      out << "\n";
      column = 0;
    }
    out << (column == 0 ? "  " : " ") << text;
    column += text.size() + (column == 0 ? 2 : 1);
  }
  out << "\n};\n"
      << "const std::span<const " << type << "> " << name << "(" << name
      << "Data);\n\n";
}

void WriteTable(std::ostream& out, const Table& table) {
  out << "// Generated by make_unicode_table from ICU's answers: do not edit.\n"
         "#include \"speech/japanese/reading/unicode-table/"
         "UnicodeTableLayout.h\"\n\n"
         "namespace unicode_table {\n\n";
  WriteArray(out, "std::uint32_t", "kCharacterRuns", table.runs,
             [](std::uint32_t run) { return Hex(run); });
  WriteArray(out, "std::uint16_t", "kCharacterRunBlocks", table.runBlocks,
             [](std::uint16_t index) { return std::to_string(index); });
  WriteArray(
      out, "CharacterRecord", "kCharacterRecords", table.records,
      [](const CharacterRecord& r) {
        return Braced(
            {std::to_string(r.romanNumeral), std::to_string(r.wholeNumber),
             std::to_string(r.characterClass), std::to_string(r.flags),
             std::to_string(r.scriptName), std::to_string(r.unreadableName),
             std::to_string(r.decimalDigit),
             std::to_string(r.superscriptDigit)});
      });
  WriteArray(out, "std::int64_t", "kWholeNumbers", table.wholeNumbers.Values(),
             [](const std::optional<long long>& value) {
               return std::to_string(value.value_or(0)) + "LL";
             });
  WriteArray(out, "std::u32string_view", "kNames", table.names.Values(),
             [](const std::u32string& name) { return Literal(name); });
  const auto run = [](const TextRun& r) {
    return Braced({Hex(r.firstAndShape), Hex(r.textAndLength)});
  };
  WriteArray(out, "TextRun", "kPlainForms", table.plainForms.Runs(), run);
  WriteArray(out, "TextRun", "kHistoricKanaSounds",
             table.historicKanaSounds.Runs(), run);
  const std::vector<char32_t> texts(table.texts.texts.begin(),
                                    table.texts.texts.end());
  WriteArray(out, "char32_t", "kTexts", texts,
             [](char32_t c) { return Hex(c); });
  out << "}  // namespace unicode_table\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_unicode_table OUT.cpp\n";
    return 2;
  }
  const Table table = MakeTable();
  if (!Fits(table)) {
    std::cerr << "make_unicode_table: the answers outgrow the table's layout ("
              << table.runs.size() << " runs, " << table.records.size()
              << " records, " << table.wholeNumbers.Values().size()
              << " numbers, " << table.names.Values().size() << " names, "
              << table.texts.texts.size() << " pooled characters)\n";
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  WriteTable(out, table);
  if (!out) {
    std::cerr << "make_unicode_table: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cout << "make_unicode_table: " << table.runs.size() << " runs, "
            << table.records.size() << " records, "
            << table.plainForms.Runs().size() << " plain form runs, "
            << table.historicKanaSounds.Runs().size() << " kana sound runs, "
            << table.texts.texts.size() << " pooled characters\n";
  return 0;
}
