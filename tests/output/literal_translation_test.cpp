// Whole shaders through the public interface, in two groups. The first are
// translations a desktop driver once refused and now builds: structs of one
// name in several scopes, comma expressions, for initialisers that need
// version 120, infinity, the built-in depth range struct, a loop condition
// that declares its variable, a lone declaration as the root. The second keep
// names exactly as written although a desktop compiler still refuses the
// text: attribute and uniform names that desktop GLSL reserves. Those live
// here rather than among the golden cases, whose object code must also build
// under a desktop driver.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "esslc.h"

namespace {

struct Translation {
  bool success = false;
  std::string infoLog;
  std::string objectCode;
};

std::string readResult(CompilerHandle compiler, int lengthSelector, void (*copy)(CompilerHandle, char*)) {
  int length = 0;
  ShGetInfo(compiler, lengthSelector, &length);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<std::size_t>(length));
  copy(compiler, buffer.data());
  return std::string(buffer.data());
}

Translation translateSource(int kind, const char* source) {
  Translation result;
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  CompilerHandle compiler = ShConstructCompiler(kind, SPEC_GLES2, &resources);
  if (!compiler) return result;
  const char* strings[] = {source};
  result.success = ShCompile(compiler, strings, 1, OPT_OBJECT_CODE) == 1;
  result.infoLog = readResult(compiler, GL_INFO_LOG_LENGTH, ShGetInfoLog);
  result.objectCode = readResult(compiler, GL_SHADER_SOURCE_LENGTH, ShGetObjectCode);
  ShDestruct(compiler);
  return result;
}

struct LiteralCase {
  const char* what;
  int kind;
  const char* source;
  const char* objectCode;
};

// Once refused by a desktop driver; now text it builds.
const LiteralCase kMendedCases[] = {
    {"each struct declaration is a type of its own, even under a name used before; a struct-only "
     "declaration ends in \" ;\"; an anonymous struct has no name; a comma expression keeps its parentheses; "
     "an empty else block is dropped; gl_PointCoord read only in a for initialiser asks for version 120",
     GL_FRAGMENT_SHADER,
     R"(precision mediump float;
uniform float u;
float first() {
    struct S { float a; };
    S s = S(u);
    return s.a;
}
float second() {
    struct S { float b; } t = S(2.0);
    return t.b;
}
void main() {
    struct { float c; } anonymous;
    anonymous.c = u;
    float x = (u, 2.0);
    if (u > 0.5) {} else {}
    if (u > 0.25) ; else x = 1.0;
    for (float f = gl_PointCoord.x; f < 1.0; f += 0.5) {}
    gl_FragColor = vec4(first(), second(), anonymous.c, x);
}
)",
     R"(#version 120
uniform float u;
float first(){
struct S{
float a;
} ;
S s = S(u);
return s.a;
}
float second(){
struct S{
float b;
} t = S(2.0);
return t.b;
}
void main(){
struct {
float c;
} anonymous;
(anonymous.c = u);
float x = (u, 2.0);
if ((u > 0.5))
{
}
if ((u > 0.25))
{
}
else
(x = 1.0);
for (float f = gl_PointCoord[0]; (f < 1.0); (f += 0.5))
{
}
(gl_FragColor = vec4(first(), second(), anonymous.c, x));
}
)"},
    {"a matrix built from a matrix in a for initialiser asks for version 120", GL_VERTEX_SHADER,
     R"(attribute vec4 p;
uniform mat3 m3;
void main() {
    vec4 sum = p;
    for (mat2 m = mat2(m3); m[0][0] < 1.0; m[0][0] += 0.5) {
        sum.xy += m[1];
    }
    gl_Position = sum;
}
)",
     R"(#version 120
attribute vec4 p;
uniform mat3 m3;
void main(){
vec4 sum = p;
for (mat2 m = mat2(m3); (m[0][0] < 1.0); (m[0][0] += 0.5))
{
(sum.xy += m[1]);
}
(gl_Position = sum);
}
)"},
    {"a folded overflow prints as a division by zero; a variable of the built-in depth range "
     "struct names its type without defining it",
     GL_FRAGMENT_SHADER,
     R"(precision mediump float;
void main(){ float big = 1e38 * 1e38; gl_DepthRangeParameters range = gl_DepthRange; gl_FragColor = vec4(big, range.near, 1e38 * -1e38, 0.0); }
)",
     R"(void main(){
float big = (1.0 / 0.0);
gl_DepthRangeParameters range = gl_DepthRange;
(gl_FragColor = vec4(big, range.near, (-1.0 / 0.0), 0.0));
}
)"},
    {"a loop condition that declares its variable keeps the declaration",
     GL_FRAGMENT_SHADER,
     R"(precision mediump float;
uniform float u;
void main(){ float x = u; while (bool below = x < 1.0) { if (below) x += 0.5; } gl_FragColor = vec4(x); }
)",
     R"(uniform float u;
void main(){
float x = u;
while (bool below = (x < 1.0))
{
if (below)
(x += 0.5);
}
(gl_FragColor = vec4(x));
}
)"},
    // A translation unit of one declaration is that declaration itself, not
    // a statement list; the writer ends it all the same.
    {"a lone declaration as the root", GL_VERTEX_SHADER, "uniform float u;\n", "uniform float u;\n"},
    {"a lone prototype as the root", GL_VERTEX_SHADER, "void f(float a);\n", "void f(in float a);\n"},
};

// Still refused by a desktop compiler: names the host binds are kept as
// written even where desktop GLSL reserves them.
const LiteralCase kLiteralCases[] = {
    {"an attribute, a uniform and the fields of a uniform's structure keep reserved names; a local of the "
     "same name is renamed",
     GL_VERTEX_SHADER,
     R"(struct Light { float sample; };
attribute vec4 dmat2;
uniform Light light;
void main(){ float sample = light.sample; gl_Position = dmat2 * sample; }
)",
     R"(struct Light{
float sample;
} ;
attribute vec4 dmat2;
uniform Light light;
void main(){
float sample_es = light.sample;
(gl_Position = (dmat2 * sample_es));
}
)"},
};

class LiteralTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ShInitialize(), 1); }

  void expectTranslations(const LiteralCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const LiteralCase& c = cases[i];
      Translation result = translateSource(c.kind, c.source);
      EXPECT_TRUE(result.success) << c.what << "\n" << result.infoLog;
      EXPECT_EQ(result.objectCode, c.objectCode) << c.what;
    }
  }
};

TEST_F(LiteralTranslationTest, DesktopDriverDefectsAreMended) {
  expectTranslations(kMendedCases, std::size(kMendedCases));
}

TEST_F(LiteralTranslationTest, TheTreeIsPrintedAsItStandsWhereTheDriverStillRefuses) {
  expectTranslations(kLiteralCases, std::size(kLiteralCases));
}

}  // namespace
