// Throughput of the line wrapper over typical source lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/linewrapper.h"

namespace {

// The empty line and the 300-character run without a blank are the extremes of the set; that run
// exceeds both widths registered below, 20 and 80.
std::vector<std::string> sampleLines() {
  return {
      "    result = computeSomething(firstArgument, secondArgument, thirdArgument, fourthArgument);",
      "\tif (value > limit && other < threshold) { return combine(value, other, limit, threshold); }",
      "// a comment line that runs on for quite a while, well past the usual width of a terminal",
      "short line",
      "",
      std::string(300, 'x'),
      "        std::vector<std::pair<std::string, int>> entries{{\"alpha\", 1}, {\"beta\", 2}, {\"gamma\", 3}};",
  };
}

// Builds the lines and configures the wrapper before the timed loop, so an iteration measures one
// pass over all sample lines.
void wrapAll(benchmark::State& state, bool indented, bool tabs) {
  const std::vector<std::string> lines = sampleLines();
  sorvane::LineWrapper wrapper;
  wrapper.setEnabled(true);
  wrapper.setMaxLineLength(static_cast<unsigned>(state.range(0)));
  wrapper.setIndentContinuation(indented);
  wrapper.setReplaceTabs(tabs);
  wrapper.setTabWidth(4);
  // Sums the sizes of the returned segments, not of the input lines, so the reported throughput is
  // that of the output.
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      wrapper.feedLine(line);
      // The first segment is fetched without asking hasMoreSegments, so the empty line costs a
      // call too.
      std::string segment = wrapper.nextSegment();
      bytes += segment.size();
      benchmark::DoNotOptimize(segment);
      while (wrapper.hasMoreSegments()) {
        segment = wrapper.nextSegment();
        bytes += segment.size();
        benchmark::DoNotOptimize(segment);
      }
    }
    // Reset once per pass, not per line, so each iteration after the first starts from a reset
    // wrapper.
    wrapper.resetForConversion();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_WrapSimple(benchmark::State& state) { wrapAll(state, false, false); }
void BM_WrapIndented(benchmark::State& state) { wrapAll(state, true, false); }
void BM_WrapIndentedTabs(benchmark::State& state) { wrapAll(state, true, true); }

BENCHMARK(BM_WrapSimple)->Arg(20)->Arg(80);
BENCHMARK(BM_WrapIndented)->Arg(20)->Arg(80);
BENCHMARK(BM_WrapIndentedTabs)->Arg(80);

}  // namespace
