// Builds a fresh compiler from fuzzed resources for every input and compiles
// the source twice on it: both compiles must give the same results, or state
// leaked from one compile into the next.
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"

namespace {
// Each resource field takes two bytes, read as a value from 0 to 1024.
constexpr std::size_t kResourceBytes = 9 * 2;
constexpr int kLargestResource = 1024;

int resourceValue(const uint8_t* bytes) { return (bytes[0] | (bytes[1] << 8)) % (kLargestResource + 1); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    if (!ShInitialize()) std::abort();
    ready = true;
  }
  if (size < kResourceBytes) return 0;
  int fields[9];
  for (int i = 0; i < 9; ++i) fields[i] = resourceValue(data + 2 * i);
  BuiltInResources resources;
  resources.maxVertexAttribs = fields[0];
  resources.maxVertexUniformVectors = fields[1];
  resources.maxVaryingVectors = fields[2];
  resources.maxVertexTextureImageUnits = fields[3];
  resources.maxCombinedTextureImageUnits = fields[4];
  resources.maxTextureImageUnits = fields[5];
  resources.maxFragmentUniformVectors = fields[6];
  resources.maxDrawBuffers = fields[7];
  resources.standardDerivatives = fields[8];

  esslc_fuzz::CompileRequest request = esslc_fuzz::decodeRequest(data + kResourceBytes, size - kResourceBytes);
  CompilerHandle compiler = ShConstructCompiler(request.kind, request.spec, &resources);
  if (!compiler) return 0;
  esslc_fuzz::CompileResult first = esslc_fuzz::compile(compiler, request);
  esslc_fuzz::CompileResult second = esslc_fuzz::compile(compiler, request);
  ShDestruct(compiler);
  if (!(first == second)) {
    std::fprintf(stderr, "second compile differs from the first\n--- first log\n%s\n--- second log\n%s\n",
                 first.infoLog.c_str(), second.infoLog.c_str());
    std::abort();
  }
  return 0;
}
