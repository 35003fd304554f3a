// Characters per second of the Japanese reading step (MeCab with
// naist-jdic) on a long mixed text (kanji, kana, numbers with counters,
// Latin, full-width, symbols), in one call and one piece at a time as the
// engine calls it, of SplitForReading, and of the accent step: accent
// phrases and the HTS voices' labels clause by clause. Each reports the
// process's peak resident memory so far (peak_MiB).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "speech/japanese/reading/JapaneseReading.h"

namespace {

constexpr std::u16string_view kMixed =
    u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    u"2026年4月1日（水）午前9時30分、東京駅で山田さんと待ち合わせ。"
    u"費用は1人あたり3,500円、合計で約1.5万円です！"
    u"iPhone 15とWi-Fiの設定は？ ＵＲＬはhttps://example.jp/です。"
    u"彼は「ヴェネツィアへ行きたいなぁ〜」と言った…"
    u"ｶﾀｶﾅとﾊﾝｶｸ、全角ＡＢＣ１２３、記号＃＄％＆＊。"
    u"電話番号は090-1234-5678、郵便番号は〒100-0001。"
    u"ウィキペディアによると、ディズニーランドのチケットは8,400円。"
    u"気温はマイナス5℃、−3.2度。3〜5個ください。50％オフ！\n";

std::u16string MixedText(std::size_t units) {
  std::u16string text;
  while (text.size() < units) text += kMixed;
  return text;
}

JapaneseReader& Reader() {
  static std::unique_ptr<JapaneseReader> reader = [] {
    std::string error;
    auto created = JapaneseReader::Create(error);
    if (!created) {
      std::fprintf(stderr, "cannot load MeCab: %s\n", error.c_str());
      std::exit(1);
    }
    return created;
  }();
  return *reader;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The whole text in one call (Read splits it itself).
void BM_ReadWholeText(benchmark::State& state) {
  const std::u16string text =
      MixedText(static_cast<std::size_t>(state.range(0)));
  JapaneseReader& reader = Reader();
  for (auto _ : state) benchmark::DoNotOptimize(reader.Read(text));
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
  state.SetLabel("items = UTF-16 units");
  ReportPeakMemory(state);
}
BENCHMARK(BM_ReadWholeText)
    ->Arg(2000)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Piece by piece, as the engine reads just ahead of playback.
void BM_ReadPieceByPiece(benchmark::State& state) {
  const std::u16string text =
      MixedText(static_cast<std::size_t>(state.range(0)));
  JapaneseReader& reader = Reader();
  for (auto _ : state) {
    for (std::u16string_view piece : SplitForReading(text)) {
      benchmark::DoNotOptimize(reader.Read(piece));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadPieceByPiece)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The worst case for the Latin-word layers: every word is new and no
// dictionary knows it, so each goes through every layer to be spelled.
void BM_ReadUnknownLatinWords(benchmark::State& state) {
  std::u16string text;
  std::uint32_t seed = 1;
  while (text.size() < static_cast<std::size_t>(state.range(0))) {
    const std::size_t length = 2 + (seed >> 16) % 11;
    for (std::size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += static_cast<char16_t>(u'a' + (seed >> 16) % 26);
    }
    text += u' ';
  }
  JapaneseReader& reader = Reader();
  for (auto _ : state) {
    // A new reader's worth of new words each time: no remembered lookups.
    state.PauseTiming();
    std::string error;
    std::unique_ptr<JapaneseReader> fresh = JapaneseReader::Create(error);
    state.ResumeTiming();
    benchmark::DoNotOptimize(fresh ? fresh->Read(text) : reader.Read(text));
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadUnknownLatinWords)
    ->Arg(1 << 16)
    ->Unit(benchmark::kMillisecond);

// The accent phrases of the text, clause by clause as the engine reads.
void BM_AccentPhrasesPieceByPiece(benchmark::State& state) {
  const std::u16string text =
      MixedText(static_cast<std::size_t>(state.range(0)));
  JapaneseReader& reader = Reader();
  for (auto _ : state) {
    for (std::u16string_view piece : SplitForReading(text)) {
      benchmark::DoNotOptimize(reader.AccentPhrases(piece));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
  ReportPeakMemory(state);
}
BENCHMARK(BM_AccentPhrasesPieceByPiece)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Full-context labels, clause by clause: what an HTS voice is given.
void BM_FullContextLabelsPieceByPiece(benchmark::State& state) {
  const std::u16string text =
      MixedText(static_cast<std::size_t>(state.range(0)));
  JapaneseReader& reader = Reader();
  for (auto _ : state) {
    for (std::u16string_view piece : SplitForReading(text)) {
      benchmark::DoNotOptimize(reader.FullContextLabels(piece).lines);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
  ReportPeakMemory(state);
}
BENCHMARK(BM_FullContextLabelsPieceByPiece)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_SplitForReading(benchmark::State& state) {
  const std::u16string text =
      MixedText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SplitForReading(text));
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitForReading)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
