// The diagnostics of an info log, one per ERROR or WARNING line, taken apart
// for editors and scripts. A line reads
//   ERROR: 0:3: 'x' : undeclared identifier
// (prefix, string:line, the quoted token, the reason); the location, its line
// and the token may each be missing, and other lines (a tree dump, notes) are
// no diagnostics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace esslc_report {

struct Diagnostic {
  bool error = true;  // false: a warning
  bool hasString = false;
  int string = 0;
  bool hasLine = false;
  int line = 0;
  bool hasToken = false;
  std::string token;
  std::string message;  // without the trailing blank
  std::string text;     // everything after the location, without the trailing blank
};

// The diagnostics in the order of their lines. "INTERNAL ERROR: " lines count
// as errors: a compile they end has failed, and a list without them would hide why.
std::vector<Diagnostic> parseDiagnostics(std::string_view infoLog);

// The info log with each diagnostic line written as "FILE:LINE: error: TEXT"
// (or "FILE: warning: TEXT" without a line); other lines stay as they are.
std::string gnuDiagnostics(std::string_view infoLog, std::string_view file);

}  // namespace esslc_report
