// The command line of esslc: options, file names and the shader kind of
// each file. Parsing prints the help or a usage error itself.
#pragma once

#include <string>
#include <vector>

#include "esslc.h"

namespace esslc_cli {

constexpr int kExitSuccess = 0;
constexpr int kExitCompileFailed = 1;
constexpr int kExitUsage = 2;

struct Options {
  int compileOptions = 0;
  int kind = 0;  // 0: from the extension
  ShaderSpec spec = SPEC_GLES2;
  BuiltInResources resources{};
  bool json = false;            // one JSON document in place of the text results
  bool gnuDiagnostics = false;  // diagnostics as "FILE:LINE: error: TEXT"
  unsigned jobs = 1;            // compile threads; 0: one per core
  std::vector<std::string> files;
};

// -1 to go on and compile, or the exit status (after --help or a usage error).
int parseArguments(const std::vector<std::string>& args, Options& options);

// GL_VERTEX_SHADER or GL_FRAGMENT_SHADER from forcedKind or the extension; 0
// when neither tells.
int kindOfFile(const std::string& file, int forcedKind);

}  // namespace esslc_cli
