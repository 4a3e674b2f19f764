// Compiles arbitrary bytes on long-lived compilers, one per shader kind and
// rule set, the way a host reuses them.
#include <cstdlib>

#include "fuzz_input.h"

// The compile result is dropped, so a finding shows up only as a crash or as the trap in
// readVariables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CompilerHandle compilers[2][2] = {};
  static bool ready = false;
  if (!ready) {
    if (!ShInitialize()) std::abort();
    BuiltInResources resources;
    ShInitBuiltInResources(&resources);
    resources.standardDerivatives = 1;
    resources.maxVertexTextureImageUnits = 4;
    resources.maxDrawBuffers = 4;
    for (int kind = 0; kind < 2; ++kind)
      for (int spec = 0; spec < 2; ++spec) {
        compilers[kind][spec] = ShConstructCompiler(kind ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER,
                                                    spec ? SPEC_WEBGL : SPEC_GLES2, &resources);
        if (!compilers[kind][spec]) std::abort();
      }
    // Set only once all four compilers exist; later inputs reuse them and skip the setup.
    ready = true;
  }
  esslc_fuzz::CompileRequest request = esslc_fuzz::decodeRequest(data, size);
  // Each comparison yields 0 or 1 and must agree with the construction loop: kind 1 is vertex,
  // spec 1 is WebGL.
  CompilerHandle compiler = compilers[request.kind == GL_VERTEX_SHADER][request.spec == SPEC_WEBGL];
  esslc_fuzz::compile(compiler, request);
  return 0;
}
