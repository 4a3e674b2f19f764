// The limits that hostile input runs into, at their edges: a shader just
// inside a limit compiles as before, one step beyond it reports the limit.
#include <gtest/gtest.h>

#include <string>

#include "bounds_support.h"

namespace esslc_bounds {
namespace {

std::string Repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

int Count(const std::string& log, const std::string& text) {
  int count = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

const std::string kScopeLimit = "too many nested scopes (limit is 256)";

TEST(Limits, BlocksNestUpToTheScopeLimit) {
  // main's body is the third scope after the built-in and the global ones.
  Outcome inside = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2,
                           {"void main() {" + Repeat("{", 253) + "gl_FragColor = vec4(1.0);" + Repeat("}", 253) + "}\n"});
  EXPECT_EQ(inside.result, 1) << Head(inside.log);
  EXPECT_EQ(inside.log.find(kScopeLimit), std::string::npos);

  // An empty block opens no scope, so the innermost one holds a statement.
  Outcome beyond = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2,
                           {"void main() {" + Repeat("{", 254) + "gl_FragColor = vec4(1.0);" + Repeat("}", 254) + "}\n"});
  EXPECT_EQ(beyond.result, 0);
  EXPECT_EQ(beyond.log, "ERROR: 0:1: '{' : " + kScopeLimit + " \n");
}

TEST(Limits, LoopsCountAsScopes) {
  std::string loops = Repeat("for (int i = 0; i < 2; i++) ", 254);
  Outcome beyond = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2, {"void main() {" + loops + "{} }\n"});
  EXPECT_EQ(beyond.result, 0);
  EXPECT_EQ(beyond.log, "ERROR: 0:1: 'for' : " + kScopeLimit + " \n");
  Outcome whiles = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2, {"void main() {" + Repeat("while (true) ", 254) + "{} }\n"});
  EXPECT_EQ(whiles.log, "ERROR: 0:1: 'while' : " + kScopeLimit + " \n");
}

// A non-block body that is itself an if or a loop gives up its scope, so
// else-if chains and bare nested ifs as long as a real shader may have never
// reach the scope limit, while the innermost body still scopes what it declares.
TEST(Limits, ElseIfChainsAndBareNestedBodiesNestNoScopes) {
  std::string chain = "if (u < 0.0) x = 0.0;";
  for (int i = 1; i < 1000; ++i) chain += " else if (u < " + std::to_string(i) + ".0) x = 1.0;";
  Outcome chained = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2,
                            {"precision mediump float;\nuniform float u;\nvoid main() { float x = 0.0; " + chain +
                             " gl_FragColor = vec4(x); }\n"});
  EXPECT_EQ(chained.result, 1) << Head(chained.log);

  Outcome nested = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2,
                           {"precision mediump float;\nuniform bool b;\nvoid main() { float g = 0.5; " +
                            Repeat("if (b) ", 300) + "float g = 1.0; else float g = 2.0;" +
                            " gl_FragColor = vec4(g); }\n"});
  EXPECT_EQ(nested.result, 1) << Head(nested.log);
}

// Structures S1 to S`depth`, each holding the one before, and a uniform of the last.
std::string ChainedStructures(int depth) {
  std::string source = "precision mediump float;\nstruct S1 { float f; };\n";
  for (int i = 2; i <= depth; ++i) {
    source += "struct S" + std::to_string(i) + " { S" + std::to_string(i - 1) + " s; };\n";
  }
  return source + "uniform S" + std::to_string(depth) + " u;\nvoid main() { gl_FragColor = vec4(u.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.f); }\n";
}

TEST(Limits, StructuresNestUpToSixtyFourLevels) {
  Outcome inside = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2, {ChainedStructures(64)});
  EXPECT_EQ(inside.result, 1) << Head(inside.log);
  EXPECT_EQ(inside.uniforms, 1);
  Outcome beyond = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2, {ChainedStructures(65)});
  EXPECT_EQ(beyond.result, 0);
  EXPECT_EQ(beyond.log.find("ERROR: 0:66: 'struct' : too many nested structures (limit is 64) \n"), 0u) << Head(beyond.log);
  // Written inside one another, they count the same way.
  std::string nested = "precision mediump float;\n";
  for (int i = 0; i < 65; ++i) nested += "struct N" + std::to_string(i) + " { float f; ";
  for (int i = 64; i >= 0; --i) nested += "} n" + std::to_string(i) + "; ";
  Outcome lexical = Compile(GL_FRAGMENT_SHADER, SPEC_GLES2, {nested + "\nvoid main() {}\n"});
  EXPECT_EQ(lexical.result, 0);
  EXPECT_NE(lexical.log.find("too many nested structures (limit is 64)"), std::string::npos) << Head(lexical.log);
}

const std::string kDiagnosticLimit = "ERROR: 0:1: '' : too many errors and warnings (limit is 1000) \n";

TEST(Limits, AThousandErrorsAreAllReported) {
  Outcome outcome = Compile(GL_VERTEX_SHADER, SPEC_GLES2, {"void main() {" + Repeat("1.0 + 1;", 1000) + "}\n"});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(Count(outcome.log, "wrong operand types"), 1000);
  EXPECT_EQ(outcome.log.find("too many errors"), std::string::npos);
}

TEST(Limits, TheThousandAndFirstDiagnosticEndsTheCompile) {
  // The source goes on after the cut with what would be more errors.
  Outcome outcome =
      Compile(GL_VERTEX_SHADER, SPEC_GLES2, {"void main() {" + Repeat("1.0 + 1;", 1001) + " x; y; }\n"});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(Count(outcome.log, "wrong operand types"), 1000);
  ASSERT_GE(outcome.log.size(), kDiagnosticLimit.size());
  EXPECT_EQ(outcome.log.substr(outcome.log.size() - kDiagnosticLimit.size()), kDiagnosticLimit);
  EXPECT_EQ(outcome.log.find("undeclared"), std::string::npos);
}

TEST(Limits, WarningsCountTowardTheDiagnosticLimitAndFailTheCompile) {
  // Every block declares a fresh name: only warnings, no errors.
  Outcome inside = Compile(GL_VERTEX_SHADER, SPEC_GLES2, {"void main() {" + Repeat("{ float a__b; }", 1000) + "}\n"});
  EXPECT_EQ(inside.result, 1) << Head(inside.log);
  Outcome beyond = Compile(GL_VERTEX_SHADER, SPEC_GLES2, {"void main() {" + Repeat("{ float a__b; }", 1001) + "}\n"});
  EXPECT_EQ(beyond.result, 0);
  EXPECT_EQ(Count(beyond.log, "WARNING: 0:1: Two consecutive underscores are reserved for future use.\n"), 1000);
  EXPECT_EQ(Count(beyond.log, kDiagnosticLimit), 1);
}

TEST(Limits, TheLimitationsPassWritesAtMostAThousandErrors) {
  const std::string limit = "ERROR: 0:1: '' : too many loop and indexing errors (limit is 1000)\n";
  Outcome inside = Compile(GL_VERTEX_SHADER, SPEC_WEBGL, {"void main() {" + Repeat("for (;;) {}", 1000) + "}\n"});
  EXPECT_EQ(Count(inside.log, "Missing init declaration"), 1000);
  EXPECT_EQ(inside.log.find("too many"), std::string::npos);
  Outcome beyond = Compile(GL_VERTEX_SHADER, SPEC_WEBGL, {"void main() {" + Repeat("for (;;) {}", 1500) + "}\n"});
  EXPECT_EQ(beyond.result, 0);
  EXPECT_EQ(Count(beyond.log, "Missing init declaration"), 1000);
  ASSERT_GE(beyond.log.size(), limit.size());
  EXPECT_EQ(beyond.log.substr(beyond.log.size() - limit.size()), limit);
}

}  // namespace
}  // namespace esslc_bounds
