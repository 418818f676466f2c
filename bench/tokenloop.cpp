// Throughput of the token loop: generated C sources of 1 MB and 10 MB, and
// one line of about 1 MB, converted with the C definition of the data
// directory into HTML-like markup. The bytes-per-second figures of the two
// multi-line inputs should be close: the cost grows linearly with the input.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/codegenerator.h"

namespace {

using sorvane::CodeGenerator;

// A generator with span tags and the HTML character escapes.
class BenchGenerator : public CodeGenerator {
 public:
  explicit BenchGenerator(bool byTable) : CodeGenerator(sorvane::HTML) {
    newlineString = "\n";
    spacer = formatSpacer = " ";
    escapeByTable = byTable;
  }

 protected:
  std::string escapeChar(unsigned char c) override {
    switch (c) {
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '&': return "&amp;";
      case '"': return "&quot;";
      default: return std::string(1, static_cast<char>(c));
    }
  }
  std::string documentHeader() override { return "<pre>"; }
  std::string documentFooter() override { return "</pre>\n"; }
  void writeBody() override { runTokenLoop(); }
  void buildTagTables() override {
    static const char* const names[] = {"def", "sng", "num", "slc", "com", "esc", "ppc",
                                        "pps", "lin", "opt", "ipl", "err", "erm"};
    openTags.clear();
    closeTags.clear();
    for (const char* name : names) {
      openTags.push_back(std::string("<span class=\"") + name + "\">");
      closeTags.push_back("</span>");
    }
  }
  std::string keywordStartTag(unsigned classIndex) override {
    return "<span class=\"kw" + std::string(1, static_cast<char>('a' + classIndex % 26)) + "\">";
  }
  std::string keywordEndTag(unsigned) override { return "</span>"; }
};

// One C function of varied content: comments, directives, strings with
// escapes and conversions, numbers, keywords, calls and operators.
std::string cFunction(std::mt19937& random, int index) {
  const std::string n = std::to_string(index);
  std::string f;
  f += "/* Function " + n + ": computes a value from the buffer.\n";
  f += " * Returns -1 when the input is empty. */\n";
  f += "#define LIMIT_" + n + " (" + std::to_string(random() % 4096) + "u << 2)\n";
  f += "static int compute_" + n + "(const char *buffer, size_t length, double scale) {\n";
  f += "    int total = 0x" + std::to_string(random() % 9000 + 1000) + "; // running sum\n";
  f += "    if (buffer == NULL || length == 0) {\n";
  f += "        fprintf(stderr, \"empty input in %s: %d\\n\", __func__, " + n + ");\n";
  f += "        return -1;\n";
  f += "    }\n";
  f += "    for (size_t i = 0; i < length && i < LIMIT_" + n + "; ++i) {\n";
  f += "        total += (buffer[i] & 0x7F) * " + std::to_string(random() % 97) + " - 'a';\n";
  f += "        total ^= total >> 3;\n";
  f += "    }\n";
  f += "    return (int)(total * scale + 1.5e-3);\n";
  f += "}\n\n";
  return f;
}

// Generated C source of at least the given size in bytes.
std::string generatedSource(std::size_t size) {
  std::mt19937 random(4711);
  std::string text;
  text.reserve(size + 1024);
  text += "#include <stdio.h>\n#include <stddef.h>\n\n";
  for (int i = 0; text.size() < size; ++i)
    text += cFunction(random, i);
  return text;
}

// The same source on one line: statements joined by blanks, line comments
// and directives left out so that the line stays code.
std::string oneLineSource(std::size_t size) {
  std::mt19937 random(4711);
  std::string text;
  text.reserve(size + 1024);
  for (int i = 0; text.size() < size; ++i) {
    const std::string n = std::to_string(i);
    text += "/* part " + n + " */ int value_" + n + " = compute(\"text\\t" + n + "\", 0x" +
            std::to_string(random() % 9000 + 1000) + ") + " + std::to_string(random() % 97) + " * 2.5e1; ";
  }
  return text;
}

void convert(benchmark::State& state, const std::string& input, bool byTable) {
  BenchGenerator generator(byTable);
  if (!generator.loadTheme(std::string(SV_SOURCE_DIR) + "/data/themes/edit-kwrite.theme")) {
    state.SkipWithError("theme not loaded");
    return;
  }
  if (generator.loadSyntax(std::string(SV_SOURCE_DIR) + "/data/langDefs/c.lang") != 0) {
    state.SkipWithError("C definition not loaded");
    return;
  }
  std::size_t written = 0;
  for (auto _ : state) {
    const std::string output = generator.convertString(input);
    written = output.size();
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  state.counters["output_bytes"] = static_cast<double>(written);
}

void BM_Source1MB(benchmark::State& state) {
  static const std::string input = generatedSource(std::size_t(1) << 20);
  convert(state, input, state.range(0) != 0);
}

void BM_Source10MB(benchmark::State& state) {
  static const std::string input = generatedSource(std::size_t(10) << 20);
  convert(state, input, state.range(0) != 0);
}

void BM_OneLine1MB(benchmark::State& state) {
  static const std::string input = oneLineSource(std::size_t(1) << 20);
  convert(state, input, state.range(0) != 0);
}

// A document of one short line: the fixed cost of a conversion.
void BM_SmallDocument(benchmark::State& state) {
  static const std::string input = "int main(void) { return 0; }\n";
  convert(state, input, true);
}

// Argument: 1 escapes through the table, 0 calls escapeChar per byte.
BENCHMARK(BM_Source1MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Source10MB)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OneLine1MB)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallDocument)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
