/*
 * Parses one fragment shader that combines uniforms, a varying, a helper function, a swizzled
 * assignment, a loop and a branch, expects success with an empty log, and prints the resulting
 * tree without checking it.
 */
#include "grammar_test_fixture.h"

namespace esslc {
namespace {

class GrammarSmokeTest : public GrammarTest {};

TEST_F(GrammarSmokeTest, WholeFragmentShaderParses) {
  ParseOutcome outcome = parse(
      "precision mediump float;\n"
      "precision mediump int;\n"
      "uniform vec4 color;\n"
      "varying vec2 v;\n"
      "vec4 f(vec4 c) { return c * 2.0; }\n"
      "void main() {\n"
      "  vec4 x = f(color);\n"
      "  x.xy = v;\n"
      "  for (int i = 0; i < 4; i++) { x += vec4(1.0); }\n"
      "  if (x.x > 0.5) x = vec4(0.0); else x.z = 1.0;\n"
      "}\n");
  EXPECT_EQ(outcome.result, 0) << outcome.log;
  EXPECT_EQ(outcome.log, "");
  std::cout << outcome.tree;
}

}  // namespace
}  // namespace esslc
