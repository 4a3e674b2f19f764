// A compile from end to end through the public interface: the passes the
// options and the rule set select, their order, and what each leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "esslc.h"

namespace esslc_test {
namespace {

// Declares one uniform and no attribute, which are the counts the tests expect from it.
const char* const kTexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D s;\n"
    "varying vec2 v;\n"
    "void main() { gl_FragColor = texture2D(s, v); }\n";

// The loop bound is not a constant: the WebGL limitations reject it.
const char* const kNonConstantLoop =
    "precision mediump float;\n"
    "uniform float u;\n"
    "void main() { float x = 0.0; for (int i = 0; i < int(u); i++) { x += 1.0; } gl_FragColor = vec4(x); }\n";

const char* const kLoopLimitationError = "ERROR: 0:3: 'i' : Loop index cannot be compared with non-constant expression\n";

const char* const kDerivativeWithDirective =
    "#extension GL_OES_standard_derivatives : enable\n"
    "precision mediump float;\n"
    "varying vec2 v;\n"
    "void main() { gl_FragColor = vec4(dFdx(v.x)); }\n";

const char* const kDerivativeWithoutDirective =
    "precision mediump float;\n"
    "varying vec2 v;\n"
    "void main() { gl_FragColor = vec4(dFdx(v.x)); }\n";

// Adds further compilers to the fixture's own one. The inherited helpers read whatever handle
// points to, so a test switches compilers by replacing handle, and the original is kept aside for
// the tear-down.
class PipelineTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    // Saved only after the base set-up has run, so that it holds the fixture's own compiler.
    original = handle;
  }
  CompilerHandle makeCompiler(int kind, ShaderSpec spec, const BuiltInResources& custom) {
    CompilerHandle made = ShConstructCompiler(kind, spec, &custom);
    // A failed construction is not recorded; the null goes back to the test, which asserts on it.
    if (made != nullptr) extra.push_back(made);
    return made;
  }
  void TearDown() override {
    for (CompilerHandle made : extra) ShDestruct(made);
    // By now handle may point to one of the compilers just destroyed. Restoring the original first
    // keeps the base tear-down from working on a dead handle.
    handle = original;
    ApiTest::TearDown();
  }
  // Compiles with another compiler and makes it the one the helpers read.
  int compileWith(CompilerHandle other, const char* source, int options) {
    // Switched before compiling, so an infoLog() in a failure message shows the log of this
    // compiler and not of the previous one.
    handle = other;
    return ShCompile(other, &source, 1, options);
  }

  CompilerHandle original = nullptr;
  std::vector<CompilerHandle> extra;
};

TEST_F(PipelineTest, TexturedFragmentFromEndToEnd) {
  ASSERT_EQ(compile({kTexturedFragment}, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS), 1) << infoLog();
  EXPECT_EQ(infoLog(), "");
  // The precision statement is absent from the expected output and the assignment gains
  // parentheses, so this is text generated anew and not a copy of the source.
  EXPECT_EQ(objectCode(),
            "uniform sampler2D s;\n"
            "varying vec2 v;\n"
            "void main(){\n"
            "(gl_FragColor = texture2D(s, v));\n"
            "}\n");
  EXPECT_EQ(info(GL_ACTIVE_ATTRIBUTES), 0);
  ASSERT_EQ(info(GL_ACTIVE_UNIFORMS), 1);
  // The longest name is "s", and the terminator is counted: 1 + 1 = 2.
  EXPECT_EQ(info(GL_ACTIVE_UNIFORM_MAX_LENGTH), 2);

  // Without a length pointer the other outputs are still filled.
  int size = kUntouched, type = kUntouched;
  // The array starts without a terminator and has room for exactly "s" and one, so the string
  // comparison relies on the call writing both.
  char name[2] = {'x', 'x'};
  ShGetActiveUniform(handle, 0, nullptr, &size, &type, name);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(type, 0x8B5E);  // GL_SAMPLER_2D
  EXPECT_STREQ(name, "s");

  int length = kUntouched;
  ShGetActiveUniform(handle, 1, &length, &size, &type, name);  // one past the end
  EXPECT_EQ(length, kUntouched);
}

// A null size, type or name refuses the whole call even for a valid entry;
// otherwise the outputs are written length, size, type, then name, so
// outputs that share one int end with the last of them.
TEST_F(PipelineTest, ActiveVariableCopiesNeedSizeTypeAndName) {
  ASSERT_EQ(compile({kTexturedFragment}, OPT_ATTRIBUTES_UNIFORMS), 1) << infoLog();
  ASSERT_EQ(info(GL_ACTIVE_UNIFORMS), 1);
  // Each round passes null for one output: 0 is the size, 1 the type, 2 the name. The length
  // pointer stays valid and must still be untouched, so the check has to come before the first
  // write.
  for (int missing = 0; missing < 3; ++missing) {
    int length = kUntouched, size = kUntouched, type = kUntouched;
    char name[4] = {'x', 'y', 'z', '\0'};
    ShGetActiveUniform(handle, 0, &length, missing == 0 ? nullptr : &size, missing == 1 ? nullptr : &type,
                       missing == 2 ? nullptr : name);
    EXPECT_EQ(length, kUntouched) << "missing output " << missing;
    EXPECT_EQ(size, kUntouched) << "missing output " << missing;
    EXPECT_EQ(type, kUntouched) << "missing output " << missing;
    EXPECT_STREQ(name, "xyz") << "missing output " << missing;
  }

  int shared = kUntouched;
  char name[2] = {'x', 'x'};
  ShGetActiveUniform(handle, 0, &shared, &shared, &shared, name);
  EXPECT_EQ(shared, 0x8B5E);  // GL_SAMPLER_2D, written after the length and the size
  EXPECT_STREQ(name, "s");
}

TEST_F(PipelineTest, ResultsOfASuccessfulCompileAreEmptiedByTheNext) {
  ASSERT_EQ(compile({kTexturedFragment}, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS | OPT_INTERMEDIATE_TREE), 1);
  // The tree is written to the log even on success, so the length exceeds the 1 of an empty log
  // and the next compile has something to clear.
  EXPECT_GT(info(GL_INFO_LOG_LENGTH), 1);
  EXPECT_EQ(ShCompile(handle, nullptr, 0, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS), 1);
  expectEmptyResults();
}

TEST_F(PipelineTest, WebGlAlwaysChecksTheLimitations) {
  CompilerHandle webgl = makeCompiler(GL_FRAGMENT_SHADER, SPEC_WEBGL, resources);
  ASSERT_NE(webgl, nullptr);
  // A failed limitations pass stops translation and collection.
  EXPECT_EQ(compileWith(webgl, kNonConstantLoop, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS | OPT_INTERMEDIATE_TREE),
            0);
  // Exact equality also shows that no tree was added to the log, although the tree option was set.
  EXPECT_EQ(infoLog(), kLoopLimitationError);
  EXPECT_EQ(objectCode(), "");
  EXPECT_EQ(info(GL_ACTIVE_UNIFORMS), 0);
}

TEST_F(PipelineTest, Gles2ChecksTheLimitationsOnlyWhenAsked) {
  // Without the option the same loop is accepted, and its bound u is the one active uniform.
  EXPECT_EQ(compile({kNonConstantLoop}, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS), 1) << infoLog();
  EXPECT_NE(objectCode(), "");
  EXPECT_EQ(info(GL_ACTIVE_UNIFORMS), 1);

  EXPECT_EQ(compile({kNonConstantLoop}, OPT_VALIDATE_LOOP_INDEXING | OPT_OBJECT_CODE), 0);
  EXPECT_EQ(infoLog(), kLoopLimitationError);
  // The code of the first, successful compile must be gone as well.
  EXPECT_EQ(objectCode(), "");
}

TEST_F(PipelineTest, EverySpecValueButWebGlMeansGles2) {
  // The loop shader tells the rule sets apart: WebGL rejects it even without options, so a result
  // of 1 means that the value was taken as GLES2.
  for (int value : {0, -1, 0x8B40, 0x8B42, 0x12345, 0x7FFFFFFF}) {
    CompilerHandle compiler = makeCompiler(GL_FRAGMENT_SHADER, static_cast<ShaderSpec>(value), resources);
    ASSERT_NE(compiler, nullptr) << value;
    EXPECT_EQ(compileWith(compiler, kNonConstantLoop, 0), 1) << value << "\n" << infoLog();
  }
}

TEST_F(PipelineTest, EveryPassRunsInOrderWithAllOptions) {
  const int all = OPT_VALIDATE_LOOP_INDEXING | OPT_INTERMEDIATE_TREE | OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS;
  ASSERT_EQ(compile({kTexturedFragment}, all), 1) << infoLog();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // tree must open the log.
  EXPECT_EQ(infoLog().rfind("0:? : Sequence\n", 0), 0u) << infoLog();
  EXPECT_NE(infoLog().find("Function Definition: main("), std::string::npos) << infoLog();
  EXPECT_NE(objectCode().find("void main(){\n"), std::string::npos);
  EXPECT_EQ(info(GL_ACTIVE_UNIFORMS), 1);
}

TEST_F(PipelineTest, SourcePathIsNeverParsed) {
  // The first string is taken as a path and skipped, so its text does no harm and the second
  // string is the whole shader.
  EXPECT_EQ(compile({"not shader text at all", kTexturedFragment}, OPT_SOURCE_PATH | OPT_OBJECT_CODE), 1)
      << infoLog();
  // With the order swapped, the valid shader is skipped as the path and the other text is parsed,
  // so the compile fails.
  EXPECT_EQ(compile({kTexturedFragment, "not shader text at all"}, OPT_SOURCE_PATH), 0);
}

TEST_F(PipelineTest, SeveralStringsAreOneShader) {
  // The sampler from the first string and the varying from the second are used in the third, so
  // the strings must share one scope.
  EXPECT_EQ(compile({"precision mediump float;\nuniform sampler2D s;\n", "varying vec2 v;\n",
                     "void main() { gl_FragColor = texture2D(s, v); }\n"},
                    OPT_OBJECT_CODE),
            1)
      << infoLog();
  EXPECT_EQ(compile({"precision mediump float;\n", "void main() { undefined = 1.0; }\n"}, 0), 0);
  EXPECT_EQ(infoLog().rfind("ERROR: 1:1: 'undefined' : ", 0), 0u) << infoLog();
}

TEST_F(PipelineTest, ExtensionDirectivesDoNotReachTheNextCompile) {
  // Changes a copy, so the fixture's resources keep the extension switched off.
  BuiltInResources derivatives = resources;
  derivatives.standardDerivatives = 1;
  CompilerHandle compiler = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, derivatives);
  ASSERT_NE(compiler, nullptr);

  EXPECT_EQ(compileWith(compiler, kDerivativeWithDirective, OPT_OBJECT_CODE), 1) << infoLog();
  // The first compile enabled the extension, and this one must fail because that state is not
  // carried over. The third compile shows that a failure leaves nothing behind either, as its log
  // is identical.
  EXPECT_EQ(compileWith(compiler, kDerivativeWithoutDirective, OPT_OBJECT_CODE), 0);
  const std::string firstLog = infoLog();
  EXPECT_EQ(firstLog, "ERROR: 0:3: 'GL_OES_standard_derivatives' : extension is disabled\n");
  EXPECT_EQ(compileWith(compiler, kDerivativeWithoutDirective, OPT_OBJECT_CODE), 0);
  EXPECT_EQ(infoLog(), firstLog);
}

TEST_F(PipelineTest, DerivativesNeedTheResourceFlag) {
  EXPECT_EQ(compile({kDerivativeWithDirective}, 0), 0);
  // With the flag off, the directive only draws a warning and dFdx is unknown, hence the overload
  // error. With the flag on and no directive, the previous test gets "extension is disabled"
  // instead.
  EXPECT_EQ(infoLog(),
            "WARNING: 0:1: extension 'GL_OES_standard_derivatives' is not supported\n"
            "ERROR: 0:4: 'dFdx' : no matching overloaded function found \n");
}

TEST_F(PipelineTest, VertexTextureLookupsNeedVertexTextureUnits) {
  const char* source =
      "attribute vec2 p;\n"
      "uniform sampler2D s;\n"
      "void main() { gl_Position = texture2D(s, p); }\n";
  CompilerHandle none = makeCompiler(GL_VERTEX_SHADER, SPEC_GLES2, resources);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(compileWith(none, source, 0), 0);
  // Only the start of the log is compared, which leaves open whether further errors follow from
  // the failed lookup.
  EXPECT_EQ(infoLog().rfind("ERROR: 0:3: 'texture2D' : no matching overloaded function found \n", 0), 0u)
      << infoLog();

  BuiltInResources units = resources;
  // The units are the only difference between the two compilers, so they alone decide whether the
  // lookup is found.
  units.maxVertexTextureImageUnits = 4;
  CompilerHandle four = makeCompiler(GL_VERTEX_SHADER, SPEC_GLES2, units);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(compileWith(four, source, OPT_ATTRIBUTES_UNIFORMS), 1) << infoLog();
  EXPECT_EQ(info(GL_ACTIVE_ATTRIBUTES), 1);
  // The attribute is called "p", and with its terminator that makes 2.
  EXPECT_EQ(info(GL_ACTIVE_ATTRIBUTE_MAX_LENGTH), 2);
}

}  // namespace
}  // namespace esslc_test
