// Compiles from many threads at once must give exactly what one thread gives:
// every thread works through a whole corpus, starting at a different place so
// that different shaders run side by side, and compares each result with the
// serial one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../fuzz/fuzz_input.h"
#include "golden/golden_support.h"

namespace esslc_golden {
namespace {

// The count also spaces the threads out: their starting places lie one eighth of the corpus apart.
constexpr int kThreads = 8;
constexpr int kAllOutputs = OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS | OPT_INTERMEDIATE_TREE;

// Collects the regular files under root in sorted order. A folder that cannot be opened ends the
// walk without an exception and leaves the list empty, so the tests check the size of their corpus
// before relying on it.
std::vector<std::string> filesUnder(const std::string& root, bool recursive) {
  std::vector<std::string> files;
  namespace fs = std::filesystem;
  std::error_code error;
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      if (it->is_regular_file()) files.push_back(it->path().string());
  } else {
    for (auto it = fs::directory_iterator(root, error); !error && it != fs::directory_iterator(); it.increment(error))
      if (it->is_regular_file()) files.push_back(it->path().string());
  }
  // Directory iterators promise no order; sorting keeps the entry numbers in failure messages the
  // same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Active variables must agree in order too: the same entries listed in another order count as a
// difference.
bool sameResult(const CompileResult& a, const CompileResult& b) {
  auto same = [](const std::vector<ActiveVariable>& x, const std::vector<ActiveVariable>& y) {
    // With both end iterators given, lists of different lengths compare unequal and neither is
    // read past its end.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const ActiveVariable& p, const ActiveVariable& q) {
      return p.name == q.name && p.type == q.type && p.size == q.size;
    });
  };
  return a.constructed == b.constructed && a.success == b.success && a.infoLog == b.infoLog &&
         a.objectCode == b.objectCode && same(a.attributes, b.attributes) && same(a.uniforms, b.uniforms);
}

// Every golden case as written and with every output asked for, and the
// examples with every output.
std::vector<CompileRequest> shaderCorpus() {
  std::vector<CompileRequest> corpus;
  for (const std::string& path : filesUnder(std::string(ESSLC_TEST_DATA) + "/golden", true)) {
    if (std::filesystem::path(path).extension() != ".case") continue;
    GoldenCase golden = readCase(path);
    if (!golden.error.empty()) continue;
    // The request is copied in before its options change, so one case gives two neighbouring
    // entries, first as written and then with the extra outputs.
    corpus.push_back(golden.request);
    golden.request.options |= kAllOutputs;
    corpus.push_back(golden.request);
  }
  for (const std::string& path : filesUnder(std::string(ESSLC_SOURCE_DIR) + "/examples", false)) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension != ".vert" && extension != ".frag") continue;
    CompileRequest request;
    request.kind = extension == ".vert" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    request.options = kAllOutputs;
    request.sources.emplace_back();
    // The text is read straight into the source just added; if that fails, the whole request is
    // dropped.
    if (!readFile(path, &request.sources.back())) continue;
    corpus.push_back(request);
  }
  return corpus;
}

// Runs body(thread) on kThreads threads at once.
template <typename Body>
void onThreads(Body body) {
  // Each thread runs its own copy of body, but a lambda that captures by reference still shares
  // the caller's variables. Joining before the return keeps those variables alive while threads
  // use them.
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) threads.emplace_back(body, thread);
  for (std::thread& thread : threads) thread.join();
}

class ParallelCompile : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so nothing compiles after a failed
  // initialization.
  void SetUp() override { ASSERT_EQ(ShInitialize(), 1); }
};

// A fresh compiler for every shader: constructions, compiles and getters of
// different handles all overlap.
TEST_F(ParallelCompile, FreshCompilersGiveTheSerialResults) {
  const std::vector<CompileRequest> corpus = shaderCorpus();
  ASSERT_GT(corpus.size(), 100u);
  std::vector<CompileResult> serial;
  // The serial results are complete before the first thread starts; from then on corpus and serial
  // are only read.
  for (const CompileRequest& request : corpus) serial.push_back(compileInitialized(request));

  // Each thread appends to its own list and the outer vector keeps its size, so no lock is needed.
  std::vector<std::vector<std::size_t>> mismatches(kThreads);
  onThreads([&](int thread) {
    const std::size_t start = corpus.size() * static_cast<std::size_t>(thread) / kThreads;
    for (std::size_t n = 0; n < corpus.size(); ++n) {
      // Wrapping round lets each thread visit each entry exactly once. With 200 entries thread 7
      // starts at 200 * 7 / 8 = 175, and its step n = 30 reaches entry 205 % 200 = 5.
      const std::size_t i = (start + n) % corpus.size();
      if (!sameResult(compileInitialized(corpus[i]), serial[i])) mismatches[thread].push_back(i);
    }
  });
  // Failures are reported after the join, from one thread, which keeps the messages grouped by
  // thread.
  for (int thread = 0; thread < kThreads; ++thread)
    for (std::size_t i : mismatches[thread])
      ADD_FAILURE() << "thread " << thread << " differs on corpus entry " << i << ":\n" << corpus[i].sources[0];
}

// The way a host works: each thread keeps one compiler per shader kind and
// rule set and compiles the hostile inputs of the fuzz corpus on them.
TEST_F(ParallelCompile, LongLivedCompilersGiveTheSerialResults) {
  std::vector<esslc_fuzz::CompileRequest> corpus;
  const std::string root = std::string(ESSLC_TEST_DATA) + "/fuzz/corpus/";
  for (const char* folder : {"regression", "seed"}) {
    for (const std::string& path : filesUnder(root + folder, false)) {
      std::string bytes;
      if (!readFile(path, &bytes) || bytes.empty()) continue;
      corpus.push_back(esslc_fuzz::decodeRequest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
  }
  ASSERT_GT(corpus.size(), 8u);

  // Owns four compilers, indexed by shader kind and then by rule set. The serial run and each
  // thread build a set of their own, so no handle is shared between threads.
  struct Compilers {
    CompilerHandle handles[2][2] = {};
    Compilers() {
      BuiltInResources resources;
      ShInitBuiltInResources(&resources);
      resources.standardDerivatives = 1;
      resources.maxDrawBuffers = 4;
      for (int vertex = 0; vertex < 2; ++vertex)
        for (int webgl = 0; webgl < 2; ++webgl)
          handles[vertex][webgl] = ShConstructCompiler(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER,
                                                       webgl ? SPEC_WEBGL : SPEC_GLES2, &resources);
    }
    ~Compilers() {
      for (auto& row : handles)
        for (CompilerHandle handle : row) ShDestruct(handle);
    }
    esslc_fuzz::CompileResult compile(const esslc_fuzz::CompileRequest& request) {
      // The comparisons serve as indices matching the constructor's loops: true is 1, for vertex
      // and for WebGL. Any other kind or spec value selects index 0, the fragment or GLES2
      // compiler.
      return esslc_fuzz::compile(handles[request.kind == GL_VERTEX_SHADER][request.spec == SPEC_WEBGL], request);
    }
  };

  std::vector<esslc_fuzz::CompileResult> serial;
  {
    // The serial handles meet the inputs in corpus order, while most threads start elsewhere on
    // new handles. Equal results therefore also show that a compile does not depend on what its
    // handle compiled before.
    Compilers compilers;
    for (const auto& request : corpus) serial.push_back(compilers.compile(request));
  }
  std::vector<std::vector<std::size_t>> mismatches(kThreads);
  onThreads([&](int thread) {
    Compilers compilers;
    const std::size_t start = corpus.size() * static_cast<std::size_t>(thread) / kThreads;
    for (std::size_t n = 0; n < corpus.size(); ++n) {
      const std::size_t i = (start + n) % corpus.size();
      if (!(compilers.compile(corpus[i]) == serial[i])) mismatches[thread].push_back(i);
    }
  });
  for (int thread = 0; thread < kThreads; ++thread)
    for (std::size_t i : mismatches[thread]) ADD_FAILURE() << "thread " << thread << " differs on fuzz input " << i;
}

}  // namespace
}  // namespace esslc_golden
