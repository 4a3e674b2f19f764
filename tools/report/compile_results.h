// Everything one compile leaves in a compiler, read through the public
// interface, and its JSON form. The command line's --json and the JavaScript
// package both print results through here, so their fields cannot drift apart.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"
#include "esslc.h"

namespace esslc_report {

struct ActiveVariable {
  std::string name;
  int glType = 0;
  int size = 0;
};

struct CompileResults {
  bool compiled = false;
  std::string infoLog;
  std::vector<Diagnostic> diagnostics;
  bool hasObjectCode = false;  // asked for and compiled
  std::string objectCode;
  std::vector<ActiveVariable> attributes;
  std::vector<ActiveVariable> uniforms;
};

// Compiles with the handle and reads back what the options asked for.
CompileResults compileAndCollect(CompilerHandle handle, const char* const strings[], int count, int compileOptions);

// The members of the results, without the braces around them:
//   "compiled": ..., "infoLog": ..., "diagnostics": [...], "objectCode": ...,
//   "attributes": [...], "uniforms": [...]
// A variable is {"name", "type" (the GL name without "GL_"), "glType", "size"};
// a diagnostic is {"severity", "string", "line", "token", "message"}, where a
// missing string, line or token is null.
void appendResultsJson(std::string& out, const CompileResults& results);

// "FLOAT_VEC4" for 0x8B52; the value in hexadecimal for an enum without a name.
std::string jsonTypeName(int glType);

}  // namespace esslc_report
