// Info log lines taken apart into diagnostics, and their GNU form.
#include "report/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using esslc_report::Diagnostic;

// Runs log text through parseDiagnostics and gnuDiagnostics and compares the results as plain
// strings. Each parsed diagnostic is flattened by describe into one line, so a single comparison
// covers severity, string number, line, token and message. A dash stands for a part whose flag is
// off, which keeps a missing token (-) apart from one that is present but empty (<>).
std::string describe(const Diagnostic& d) {
  return std::string(d.error ? "error" : "warning") + " " + (d.hasString ? std::to_string(d.string) : "-") + ":" +
         (d.hasLine ? std::to_string(d.line) : "-") + " " + (d.hasToken ? "<" + d.token + ">" : "-") + " [" +
         d.message + "]";
}

TEST(DiagnosticsTest, EveryErrorAndWarningLineInOrder) {
  // The row with 99999999999 has a string number beyond 32 bits. It is expected to lose location
  // and token altogether, with everything after the prefix kept as the message.
  const struct {
    const char* line;
    const char* parsed;
  } cases[] = {
      {"ERROR: 0:3: 'x' : undeclared identifier \n", "error 0:3 <x> [undeclared identifier]"},
      {"WARNING: 1:12: 'pragma' : unknown pragma \n", "warning 1:12 <pragma> [unknown pragma]"},
      // The limitations validator writes no trailing blank.
      {"ERROR: 0:5: 'i' : Loop index cannot be statically assigned to within the body of the loop\n",
       "error 0:5 <i> [Loop index cannot be statically assigned to within the body of the loop]"},
      {"ERROR: 0:? : '' : syntax error \n", "error 0:- <> [syntax error]"},
      {"ERROR: -1:7: ''' : unexpected character \n", "error -1:7 <'> [unexpected character]"},
      {"WARNING: 0:4: Divide by zero error during constant folding\n",
       "warning 0:4 - [Divide by zero error during constant folding]"},
      {"ERROR: Bad unary op\n", "error -:- - [Bad unary op]"},
      {"INTERNAL ERROR: 0:2: Missing elses\n", "error 0:2 - [Missing elses]"},
      {"ERROR: 99999999999:3: 'x' : y \n", "error -:- - [99999999999:3: 'x' : y]"},
      {"ERROR: 0:3: 'x' : at the end without a line end", "error 0:3 <x> [at the end without a line end]"},
  };
  for (const auto& c : cases) {
    const auto diagnostics = esslc_report::parseDiagnostics(c.line);
    // A fatal check, because the next line indexes element 0.
    ASSERT_EQ(diagnostics.size(), 1u) << c.line;
    EXPECT_EQ(describe(diagnostics[0]), c.parsed) << c.line;
  }

  // None of these lines counts: a tree dump line, an indented note, a lower-case prefix and an
  // empty line.
  const auto none = esslc_report::parseDiagnostics("0:3: Sequence\n  NOTE: x\nerror: 0:1: 'a' : b\n\n");
  EXPECT_TRUE(none.empty());
  const auto two = esslc_report::parseDiagnostics("WARNING: 0:1: 'a' : b \n0:1: Sequence\nERROR: 0:2: 'c' : d \n");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(describe(two[0]), "warning 0:1 <a> [b]");
  EXPECT_EQ(describe(two[1]), "error 0:2 <c> [d]");
}

TEST(DiagnosticsTest, GnuFormNamesTheFileAndKeepsOtherLines) {
  // The string number is dropped and the file name takes its place. With no known line, as in 0:?,
  // the name is followed directly by the severity.
  EXPECT_EQ(esslc_report::gnuDiagnostics("ERROR: 0:3: 'x' : undeclared identifier \n"
                                         "0:1: Sequence\n"
                                         "WARNING: 0:? : '' : no line \n"
                                         "ERROR: Bad unary op\n",
                                         "dir/a.frag"),
            "dir/a.frag:3: error: 'x' : undeclared identifier\n"
            "0:1: Sequence\n"
            "dir/a.frag: warning: '' : no line\n"
            "dir/a.frag: error: Bad unary op\n");
  EXPECT_EQ(esslc_report::gnuDiagnostics("", "a.frag"), "");
}

}  // namespace
