// The shaders under examples/ compile and translate through the public
// interface, as a host would run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "esslc.h"

namespace {

// The defaults describe a failure with no text, which is what translateSource returns when no
// compiler could be constructed.
struct Translation {
  bool success = false;
  std::string infoLog;
  std::string objectCode;
};

// Binary mode keeps line endings as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Asks for the length first, then lets copy fill a buffer of that size. The length has to count
// the terminating null, since the string is built from the buffer up to its first null. A length
// of zero or less gives an empty string without calling copy.
std::string readResult(CompilerHandle compiler, int lengthSelector, void (*copy)(CompilerHandle, char*)) {
  int length = 0;
  ShGetInfo(compiler, lengthSelector, &length);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<std::size_t>(length));
  copy(compiler, buffer.data());
  return std::string(buffer.data());
}

// Builds a compiler for this one source and destroys it again, so no state passes from one call to
// the next. Tests that need a reused handle must construct their own.
Translation translateSource(int kind, const std::string& source, ShaderSpec spec = SPEC_GLES2) {
  Translation result;
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  CompilerHandle compiler = ShConstructCompiler(kind, spec, &resources);
  if (!compiler) return result;
  const char* strings[] = {source.c_str()};
  result.success = ShCompile(compiler, strings, 1, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS) == 1;
  // Both texts are read whether or not the compile succeeded, so that a failing test can show
  // them, and before ShDestruct ends the handle's life.
  result.infoLog = readResult(compiler, GL_INFO_LOG_LENGTH, ShGetInfoLog);
  result.objectCode = readResult(compiler, GL_SHADER_SOURCE_LENGTH, ShGetObjectCode);
  ShDestruct(compiler);
  return result;
}

// Any extension other than .vert is taken as a fragment shader; exampleShaders lets only .vert and
// .frag through.
Translation translate(const std::filesystem::path& path, ShaderSpec spec = SPEC_GLES2) {
  return translateSource(path.extension() == ".vert" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, readFile(path), spec);
}

std::vector<std::filesystem::path> exampleShaders() {
  std::vector<std::filesystem::path> paths;
  // This iterator throws if the examples folder cannot be opened, so a wrong source path fails the
  // test instead of passing with nothing to check.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ESSLC_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".vert" || entry.path().extension() == ".frag") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class ExamplesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ShInitialize(), 1); }
};

TEST_F(ExamplesTest, EveryExampleValidatesAndTranslates) {
  std::vector<std::filesystem::path> paths = exampleShaders();
  ASSERT_GE(paths.size(), 6u);
  for (const std::filesystem::path& path : paths) {
    Translation result = translate(path);
    std::string evidence = path.filename().string() + "\n--- info log\n" + result.infoLog + "--- object code\n" +
                           result.objectCode;
    EXPECT_TRUE(result.success) << evidence;
    // Success alone is not enough: a warning in the log fails the example too.
    EXPECT_EQ(result.infoLog, "") << evidence;
    // Only the point sprite reads gl_PointCoord, the one construct here that needs 1.20.
    bool versioned = result.objectCode.compare(0, 13, "#version 120\n") == 0;
    // The two sides must agree, so a missing directive in the point sprite fails just as a
    // needless one elsewhere does.
    EXPECT_EQ(versioned, path.filename() == "point_sprite.frag") << evidence;
    EXPECT_NE(result.objectCode.find("void main(){\n"), std::string::npos) << evidence;
  }
}

// The examples keep to the WebGL loop and indexing limits, and the
// limitations pass changes nothing in the translation.
TEST_F(ExamplesTest, WebGlRulesAcceptEveryExampleAndTranslateItAlike) {
  for (const std::filesystem::path& path : exampleShaders()) {
    Translation webgl = translate(path, SPEC_WEBGL);
    EXPECT_TRUE(webgl.success) << path.filename() << "\n" << webgl.infoLog;
    // The GLES2 translation made here is the reference, so the check needs no stored text and
    // keeps holding when an example is edited.
    EXPECT_EQ(webgl.objectCode, translate(path).objectCode) << path.filename();
  }
}

TEST_F(ExamplesTest, PointSpriteTranslatesExactly) {
  Translation result = translate(std::filesystem::path(ESSLC_SOURCE_DIR) / "examples" / "point_sprite.frag");
  // The whole text is compared, line breaks and parentheses included. The 0.80000001 is the float
  // nearest to 0.8 written with eight significant digits; 1.0 and 2.0 keep a fraction so that they
  // stay float literals.
  EXPECT_EQ(result.objectCode,
            "#version 120\n"
            "uniform vec4 spriteColor;\n"
            "varying float vFade;\n"
            "void main(){\n"
            "vec2 fromCenter = (gl_PointCoord - vec2(0.5, 0.5));\n"
            "float radius = (length(fromCenter) * 2.0);\n"
            "if ((radius > 1.0))\n"
            "{\n"
            "discard;\n"
            "}\n"
            "float alpha = ((1.0 - smoothstep(0.80000001, 1.0, radius)) * vFade);\n"
            "(gl_FragColor = vec4(spriteColor.xyz, (spriteColor[3] * alpha)));\n"
            "}\n")
      << result.infoLog;
}

// Both directions of number text, the literals read and the constants
// written, ignore the process locale.
TEST_F(ExamplesTest, CommaDecimalLocaleChangesNoNumber) {
  std::string whyNot;
  std::string locale = esslc_test::commaDecimalLocale(whyNot);
  // A machine that neither has such a locale nor can generate one skips the test rather than
  // failing it.
  if (locale.empty()) GTEST_SKIP() << whyNot;
  // The locale must be in force before the compile starts, as literals are read and constants
  // written inside it. The destructor restores the old one when the test ends.
  esslc_test::ScopedNumericLocale scoped(locale);
  // The literal 1.5e-3 tests the reading side: a parser that followed the locale would stop at the
  // point and take it for 1. The expected 0.0015 and 0.5 test the writing side.
  Translation result = translateSource(GL_FRAGMENT_SHADER,
                                       "precision mediump float;\n"
                                       "uniform vec4 color;\n"
                                       "void main() {\n"
                                       "    gl_FragColor = color * 0.25 + vec4(1.5e-3, 0.5, 2.0, 1.0);\n"
                                       "}\n");
  EXPECT_EQ(result.objectCode,
            "uniform vec4 color;\n"
            "void main(){\n"
            "(gl_FragColor = ((color * 0.25) + vec4(0.0015, 0.5, 2.0, 1.0)));\n"
            "}\n")
      << result.infoLog;
}

// A shader too large for the cache is walked fetching each function's memory
// ahead, and one compiler reuses its pool pages in another order each time:
// neither may change a byte of the translation.
TEST_F(ExamplesTest, LargeShaderTranslatesAlikeOnEveryCompile) {
  // The function f0 ends the chain: f1 calls f0, f2 calls f1 and so on, and main calls f399, so
  // all 400 functions are reachable from main.
  std::string source = "precision mediump float;\nuniform vec4 seed;\nvec4 f0(vec4 v) {\n    return v;\n}\n";
  const int functions = 400;
  for (int i = 1; i < functions; ++i) {
    const std::string n = std::to_string(i), previous = std::to_string(i - 1);
    source += "vec4 f" + n + "(vec4 v) {\n    vec4 r = v * 0.5 + vec4(0.25, 0.5, 0.75, 1.0);\n"
              "    if (r.x > r.y) {\n        r.xy = r.yx;\n    }\n"
              "    for (int i = 0; i < 2; i++) {\n        r += vec4(float(i));\n    }\n"
              "    return f" + previous + "(r);\n}\n";
  }
  source += "void main() {\n    gl_FragColor = f" + std::to_string(functions - 1) + "(seed);\n}\n";
  // The reference comes from a compiler used once; the loop below compares three compiles on a
  // single other handle with it.
  const Translation fresh = translateSource(GL_FRAGMENT_SHADER, source);
  ASSERT_TRUE(fresh.success) << fresh.infoLog;
  // Finding the last function guards against comparing translations that are equal but cut short.
  // The writer adds the "in" that the source leaves out.
  EXPECT_NE(fresh.objectCode.find("vec4 f399(in vec4 v){\n"), std::string::npos);

  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  CompilerHandle compiler = ShConstructCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, &resources);
  ASSERT_NE(compiler, nullptr);
  const char* strings[] = {source.c_str()};
  for (int compile = 0; compile < 3; ++compile) {
    // The attribute and uniform output is not asked for here, unlike in translateSource, and the
    // object code must be the same all the same.
    ASSERT_EQ(ShCompile(compiler, strings, 1, OPT_OBJECT_CODE), 1);
    EXPECT_EQ(readResult(compiler, GL_SHADER_SOURCE_LENGTH, ShGetObjectCode), fresh.objectCode) << "compile " << compile;
  }
  ShDestruct(compiler);
}

}  // namespace
