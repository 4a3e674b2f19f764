// The entry points the JavaScript package calls. They wrap the public
// interface so that one call compiles and returns every result as a JSON text,
// the same text the command line's --json prints for a file: JavaScript then
// needs a single JSON.parse and never walks the library's buffers itself.
#include <emscripten/emscripten.h>

#include <cstring>
#include <string>

#include "esslc.h"
#include "report/compile_results.h"

static_assert(sizeof(BuiltInResources) == 9 * sizeof(int), "BuiltInResources is nine ints, as JavaScript passes them");

namespace {

// The results of the last compile, alive until the next one; JavaScript
// copies them out at once.
std::string lastResults;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int esslc_js_initialize() { return ShInitialize(); }

// Fills the nine resource fields, in the order of BuiltInResources, with the defaults.
EMSCRIPTEN_KEEPALIVE void esslc_js_default_resources(int* fields) {
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  std::memcpy(fields, &resources, sizeof resources);
}

EMSCRIPTEN_KEEPALIVE CompilerHandle esslc_js_construct(int kind, int spec, const int* fields) {
  BuiltInResources resources;
  std::memcpy(&resources, fields, sizeof resources);
  return ShConstructCompiler(kind, static_cast<ShaderSpec>(spec), &resources);
}

EMSCRIPTEN_KEEPALIVE const char* esslc_js_compile(CompilerHandle handle, const char* const* strings, int count,
                                                  int options) {
  const esslc_report::CompileResults results = esslc_report::compileAndCollect(handle, strings, count, options);
  lastResults = "{";
  esslc_report::appendResultsJson(lastResults, results);
  lastResults += "}";
  return lastResults.c_str();
}

EMSCRIPTEN_KEEPALIVE void esslc_js_destruct(CompilerHandle handle) { ShDestruct(handle); }

}  // extern "C"
