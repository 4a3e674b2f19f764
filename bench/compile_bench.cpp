// Throughput of the public interface as a host sees it. A compile that fails
// is counted and labelled, never fatal, so the numbers stay comparable while
// parts of the compiler are still missing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "esslc.h"
#include "generated_shader.h"
#include "heap_peak.h"

namespace {

constexpr int kCompileOptions = OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS;

struct ExampleShader {
  std::string name;
  int kind;
  std::string source;
};

BuiltInResources defaultResources() {
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  return resources;
}

int shaderKindOf(const std::filesystem::path& path) {
  return path.extension() == ".vert" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<ExampleShader> loadExamples() {
  std::vector<ExampleShader> examples;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ESSLC_EXAMPLES_DIR, error)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".vert" && path.extension() != ".frag") continue;
    examples.push_back({path.filename().string(), shaderKindOf(path), readFile(path)});
  }
  std::sort(examples.begin(), examples.end(),
            [](const ExampleShader& a, const ExampleShader& b) { return a.name < b.name; });
  return examples;
}

// The most heap one compile of source needs, on a compiler that has not
// compiled yet (a compiler keeps the pages of its largest compile), on a
// thread of its own (a thread keeps the pages of its compilers that have gone).
int64_t peakHeapOfCompile(int kind, const std::string& source) {
  int64_t bytes = 0;
  std::thread([&] {
    BuiltInResources resources = defaultResources();
    CompilerHandle compiler = ShConstructCompiler(kind, SPEC_GLES2, &resources);
    if (!compiler) return;
    const char* strings[] = {source.c_str()};
    {
      esslc_bench::HeapPeak peak;
      ShCompile(compiler, strings, 1, kCompileOptions);
      bytes = peak.bytes();
    }
    ShDestruct(compiler);
  }).join();
  return bytes;
}

// Compiles source over and over with one compiler; failures only label the run.
void compileRepeatedly(benchmark::State& state, int kind, const std::string& source) {
  BuiltInResources resources = defaultResources();
  CompilerHandle compiler = ShConstructCompiler(kind, SPEC_GLES2, &resources);
  if (!compiler) {
    state.SkipWithError("ShConstructCompiler failed");
    return;
  }
  const char* strings[] = {source.c_str()};
  int64_t failures = 0;
  for (auto _ : state) {
    if (!ShCompile(compiler, strings, 1, kCompileOptions)) ++failures;
  }
  ShDestruct(compiler);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
  // The share of compiles that failed: 0 once the pipeline handles the shader.
  state.counters["failed"] = benchmark::Counter(static_cast<double>(failures), benchmark::Counter::kAvgIterations);
  state.counters["peak_heap"] = benchmark::Counter(static_cast<double>(peakHeapOfCompile(kind, source)),
                                                   benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  if (failures > 0) state.SetLabel("compile failed");
}

// Constructs and destroys compilers; with freshRecords every construction has
// a record not seen lately, cycling through more values than any cache of
// them would keep, so the built-ins are parsed each time.
void constructCompilers(benchmark::State& state, int kind, bool freshRecords) {
  constexpr int kRecords = 256;
  BuiltInResources resources = defaultResources();
  int next = 0;
  for (auto _ : state) {
    if (freshRecords) {
      resources.maxVertexAttribs = 1000 + next;
      next = (next + 1) % kRecords;
    }
    CompilerHandle compiler = ShConstructCompiler(kind, SPEC_GLES2, &resources);
    if (!compiler) {
      state.SkipWithError("ShConstructCompiler failed");
      return;
    }
    ShDestruct(compiler);
  }
  state.SetItemsProcessed(state.iterations());
}

// A host making its compilers with a resource record seen before.
void BM_ConstructCompiler(benchmark::State& state, int kind) { constructCompilers(state, kind, false); }

// Every construction with a record not seen lately: the built-ins are parsed.
void BM_ConstructCompilerNewResources(benchmark::State& state, int kind) { constructCompilers(state, kind, true); }

void BM_CompileExample(benchmark::State& state, const ExampleShader& example) {
  compileRepeatedly(state, example.kind, example.source);
}

void BM_CompileGenerated(benchmark::State& state) {
  std::string source = esslc_bench::generatedShader(static_cast<int>(state.range(0)));
  compileRepeatedly(state, GL_FRAGMENT_SHADER, source);
  state.SetComplexityN(static_cast<int64_t>(source.size()));
}

// Compiles the examples round and round from every benchmark thread, each
// with its own pair of compilers; items per second is the compiles per
// second of all threads together.
void BM_CompileInParallel(benchmark::State& state, const std::vector<ExampleShader>* examples) {
  BuiltInResources resources = defaultResources();
  CompilerHandle vertex = ShConstructCompiler(GL_VERTEX_SHADER, SPEC_GLES2, &resources);
  CompilerHandle fragment = ShConstructCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, &resources);
  if (!vertex || !fragment || examples->empty()) {
    state.SkipWithError("no compilers or no examples");
  } else {
    std::size_t next = static_cast<std::size_t>(state.thread_index()) % examples->size();
    int64_t failures = 0;
    for (auto _ : state) {
      const ExampleShader& example = (*examples)[next];
      next = (next + 1) % examples->size();
      const char* strings[] = {example.source.c_str()};
      CompilerHandle compiler = example.kind == GL_VERTEX_SHADER ? vertex : fragment;
      if (!ShCompile(compiler, strings, 1, kCompileOptions)) ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    if (failures > 0) state.SetLabel("compile failed");
  }
  ShDestruct(vertex);
  ShDestruct(fragment);
}

}  // namespace

int main(int argc, char** argv) {
  if (!ShInitialize()) {
    std::fprintf(stderr, "ShInitialize failed\n");
    return 1;
  }
  benchmark::RegisterBenchmark("BM_ConstructCompiler/vertex", BM_ConstructCompiler, GL_VERTEX_SHADER);
  benchmark::RegisterBenchmark("BM_ConstructCompiler/fragment", BM_ConstructCompiler, GL_FRAGMENT_SHADER);
  benchmark::RegisterBenchmark("BM_ConstructCompilerNewResources/vertex", BM_ConstructCompilerNewResources,
                               GL_VERTEX_SHADER);
  benchmark::RegisterBenchmark("BM_ConstructCompilerNewResources/fragment", BM_ConstructCompilerNewResources,
                               GL_FRAGMENT_SHADER);
  static const std::vector<ExampleShader> examples = loadExamples();
  for (const ExampleShader& example : examples) {
    benchmark::RegisterBenchmark(("BM_CompileExample/" + example.name).c_str(), BM_CompileExample, example);
  }
  // 4 functions make about 1 KB of source, 4096 about 1.2 MB: the cost per
  // byte should not change across the range.
  benchmark::RegisterBenchmark("BM_CompileGenerated", BM_CompileGenerated)
      ->RangeMultiplier(4)
      ->Range(4, 4096)
      ->Complexity(benchmark::oN);
  benchmark::RegisterBenchmark("BM_CompileInParallel", BM_CompileInParallel, &examples)
      ->Threads(1)
      ->Threads(2)
      ->Threads(4)
      ->Threads(8)
      ->UseRealTime();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShFinalize();
  return 0;
}
