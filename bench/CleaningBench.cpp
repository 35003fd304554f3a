// The linear CleanSpeechText against the cleaning rule applied literally
// (each removal moves the rest of the text), on Japanese texts with many
// line breaks. After the runs it prints how many times faster the linear
// form is at each size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "speech/TextCleaning.h"
#include "speech/testing/LiteralCleaning.h"

namespace {

// `units` UTF-16 units of kana holding `breaks` CR LF pairs, evenly spread,
// and a katakana middle dot every 61 units.
std::u16string MakeText(std::size_t units, std::size_t breaks) {
  std::u16string text;
  text.reserve(units);
  const std::size_t lineLength = units / (breaks + 1);
  std::size_t column = 0;
  std::size_t written = 0;
  while (text.size() < units) {
    if (column + 2 >= lineLength && written < breaks &&
        text.size() + 2 <= units) {
      text += u"\r\n";
      ++written;
      column = 0;
      continue;
    }
    text += text.size() % 61 == 60
                ? u'\u30FB'
                : static_cast<char16_t>(u'\u3042' + text.size() % 80);
    ++column;
  }
  return text;
}

template <void (*Clean)(std::u16string&)>
void BM_Clean(benchmark::State& state) {
  const std::u16string text =
      MakeText(static_cast<std::size_t>(state.range(0)),
               static_cast<std::size_t>(state.range(1)));
  std::u16string copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = text;
    state.ResumeTiming();
    Clean(copy);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void Linear(std::u16string& text) { CleanSpeechText(text); }
void Literal(std::u16string& text) { CleanSpeechTextLiterally(text); }

// 64 KiB and 1 MiB of UTF-16, with 100,000 line breaks per MiB.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({32 * 1024, 6250})->Args({512 * 1024, 100000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(BM_Clean, Linear)->Name("Linear")->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Clean, Literal)->Name("Literal")->Apply(Sizes);

// The console report, then the literal time over the linear time per size.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const double seconds =
          run.real_accumulated_time / static_cast<double>(run.iterations);
      times_[run.run_name.args][run.run_name.function_name] = seconds;
    }
  }

  void PrintRatios() const {
    for (const auto& [args, byName] : times_) {
      const auto linear = byName.find("Linear");
      const auto literal = byName.find("Literal");
      if (linear == byName.end() || literal == byName.end()) continue;
      std::printf(
          "size/breaks %s: literal %.3f ms, linear %.3f ms, "
          "linear is %.0f times faster\n",
          args.c_str(), literal->second * 1e3, linear->second * 1e3,
          literal->second / linear->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
