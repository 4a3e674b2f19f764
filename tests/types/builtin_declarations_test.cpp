/*
 * Checks how a shader gets its built-in names, which happens in two stages. The first stage picks
 * declaration texts for a shader kind, a spec and a set of resource limits, and its tests compare
 * these texts with literal strings. The second stage completes a symbol table scope: it adds the
 * special variables and ties functions already in the scope to operators and extensions. Its tests
 * put hand-made prototypes in place of parsed texts and must do so before completeBuiltInScope
 * runs, since that call works on what it finds. The tests start from the same default limits and
 * change single fields to switch a feature on.
 */
#include "types/builtin_declarations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pool_fixture.h"
#include "types/symbol_table.h"

namespace esslc {
namespace {

// Vertex texture units and standard derivatives are zero here, so the optional declarations are
// off until a test asks for them. The braces clear any field that is not assigned below.
BuiltInResources defaultResources() {
  BuiltInResources resources{};
  resources.maxVertexAttribs = 8;
  resources.maxVertexUniformVectors = 128;
  resources.maxVaryingVectors = 8;
  resources.maxVertexTextureImageUnits = 0;
  resources.maxCombinedTextureImageUnits = 8;
  resources.maxTextureImageUnits = 8;
  resources.maxFragmentUniformVectors = 16;
  resources.maxDrawBuffers = 1;
  resources.standardDerivatives = 0;
  return resources;
}

// The declarations of a text, one per entry, without their ";".
std::vector<std::string> declarations(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  // Each round takes the text up to the next semicolon and continues behind it: "a;b;" gives "a"
  // and "b". Text after the last semicolon is dropped. A struct would be split at its members, so
  // this is meant for prototypes and constants.
  for (std::size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
    result.push_back(text.substr(start, end - start));
  return result;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(BuiltInTextsTest, FragmentListInOrder) {
  std::vector<std::string> texts = collectBuiltInTexts(GL_FRAGMENT_SHADER, SPEC_GLES2, defaultResources());
  // The texts are read by index below, so a wrong count has to end the test here. The order is
  // default precision, common functions, texture lookups, depth range, constants.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "precision mediump int;");
  EXPECT_EQ(declarations(texts[1]).size(), 216u);
  // The first four lookups come without the extra float and the next four repeat them with it. The
  // strings are joined without spaces or line breaks, and the comparison is exact.
  EXPECT_EQ(texts[2],
            "vec4 texture2D(sampler2D x, vec2 y);vec4 texture2DProj(sampler2D x, vec3 y);"
            "vec4 texture2DProj(sampler2D x, vec4 y);vec4 textureCube(samplerCube x, vec3 y);"
            "vec4 texture2D(sampler2D x, vec2 y, float z);vec4 texture2DProj(sampler2D x, vec3 y, float z);"
            "vec4 texture2DProj(sampler2D x, vec4 y, float z);vec4 textureCube(samplerCube x, vec3 y, float z);");
  EXPECT_EQ(texts[3],
            "struct gl_DepthRangeParameters {    highp float near;    highp float far;    highp float diff;};"
            "uniform gl_DepthRangeParameters gl_DepthRange;");
  EXPECT_EQ(texts[4],
            "const int gl_MaxVertexAttribs = 8;const int gl_MaxVertexUniformVectors = 128;"
            "const int gl_MaxVaryingVectors = 8;const int gl_MaxVertexTextureImageUnits = 0;"
            "const int gl_MaxCombinedTextureImageUnits = 8;const int gl_MaxTextureImageUnits = 8;"
            "const int gl_MaxFragmentUniformVectors = 16;const int gl_MaxDrawBuffers = 1;");
}

TEST(BuiltInTextsTest, CommonFunctionsExpandEveryPlaceholder) {
  std::vector<std::string> common =
      declarations(collectBuiltInTexts(GL_VERTEX_SHADER, SPEC_WEBGL, defaultResources())[1]);
  // Vertex shaders under the WebGL spec get as many common functions as fragment shaders do under
  // GLES2. Stopping here also ensures that the list is long enough for the comparison below.
  ASSERT_EQ(common.size(), 216u);
  const std::vector<std::string> first = {"float radians(float x)", "vec2 radians(vec2 x)", "vec3 radians(vec3 x)",
                                          "vec4 radians(vec4 x)", "float degrees(float x)"};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), common.begin()));
  // A function written once for a generic type is expanded to all four sizes before the next one
  // begins. The two-argument atan therefore fills four entries before the one-argument form
  // starts.
  const std::vector<std::string> atan = {"float atan(float x, float y)", "vec2 atan(vec2 x, vec2 y)",
                                         "vec3 atan(vec3 x, vec3 y)",   "vec4 atan(vec4 x, vec4 y)",
                                         "float atan(float x)",         "vec2 atan(vec2 x)"};
  auto atanStart = std::find(common.begin(), common.end(), atan[0]);
  // Without this stop, a missing atan would make the comparison below read past the end of the
  // list.
  ASSERT_NE(atanStart, common.end());
  EXPECT_TRUE(std::equal(atan.begin(), atan.end(), atanStart));
  // These samples mix generic and fixed types. In "vec3 mod(vec3 x, float y)" the first parameter
  // grows with the size while the second stays float. Whole entries are compared, so return types
  // and parameter names count as well.
  for (const char* expected : {"vec3 mod(vec3 x, float y)", "vec2 clamp(vec2 x, float y, float z)",
                               "vec4 mix(vec4 x, vec4 y, float z)", "vec3 step(float x, vec3 y)",
                               "vec2 smoothstep(float x, float y, vec2 z)", "float length(vec3 x)",
                               "vec3 cross(vec3 x, vec3 y)", "vec4 refract(vec4 x, vec4 y, float z)",
                               "mat3 matrixCompMult(mat3 x, mat3 y)", "bvec3 greaterThanEqual(ivec3 x, ivec3 y)",
                               "bvec4 notEqual(bvec4 x, bvec4 y)", "bool all(bvec2 x)"})
    EXPECT_TRUE(contains(common, expected)) << expected;
  EXPECT_EQ(common.back(), "bvec4 not(bvec4 x)");
}

TEST(BuiltInTextsTest, VertexLookupsDependOnTextureUnits) {
  BuiltInResources resources = defaultResources();
  std::vector<std::string> texts = collectBuiltInTexts(GL_VERTEX_SHADER, SPEC_GLES2, resources);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "precision highp int;precision highp float;");
  // With no vertex texture units the lookup text is empty but keeps its place, so the depth range
  // and the constants stay at the same indexes.
  EXPECT_EQ(texts[2], "");

  // A non-zero count brings in the lookups: four plain ones, then the four Lod forms with an extra
  // float. Comparing whole lists fixes the order and rules out additional entries.
  resources.maxVertexTextureImageUnits = 4;
  std::vector<std::string> lookups = declarations(collectBuiltInTexts(GL_VERTEX_SHADER, SPEC_GLES2, resources)[2]);
  const std::vector<std::string> expected = {
      "vec4 texture2D(sampler2D x, vec2 y)",
      "vec4 texture2DProj(sampler2D x, vec3 y)",
      "vec4 texture2DProj(sampler2D x, vec4 y)",
      "vec4 textureCube(samplerCube x, vec3 y)",
      "vec4 texture2DLod(sampler2D x, vec2 y, float z)",
      "vec4 texture2DProjLod(sampler2D x, vec3 y, float z)",
      "vec4 texture2DProjLod(sampler2D x, vec4 y, float z)",
      "vec4 textureCubeLod(samplerCube x, vec3 y, float z)",
  };
  EXPECT_EQ(lookups, expected);
}

TEST(BuiltInTextsTest, DerivativesFollowTheFragmentLookups) {
  BuiltInResources resources = defaultResources();
  resources.standardDerivatives = 1;
  resources.maxDrawBuffers = 4;
  std::vector<std::string> texts = collectBuiltInTexts(GL_FRAGMENT_SHADER, SPEC_GLES2, resources);
  std::vector<std::string> lookups = declarations(texts[2]);
  // Eight lookups plus three derivative functions in four sizes make 20. dFdx takes the indexes 8
  // to 11, dFdy 12 to 15 and fwidth 16 to 19, so the three checks below touch each group once.
  ASSERT_EQ(lookups.size(), 20u);
  EXPECT_EQ(lookups[8], "float dFdx(float x)");
  EXPECT_EQ(lookups[15], "vec4 dFdy(vec4 x)");
  EXPECT_EQ(lookups[19], "vec4 fwidth(vec4 x)");
  EXPECT_NE(texts[4].find("const int gl_MaxDrawBuffers = 4;"), std::string::npos);

  // The vertex shader never gets them.
  for (const std::string& text : collectBuiltInTexts(GL_VERTEX_SHADER, SPEC_GLES2, resources))
    EXPECT_EQ(text.find("dFdx"), std::string::npos);
}

TEST(BuiltInTextsTest, NegativeResourceValuesAreWrittenInDecimal) {
  BuiltInResources resources = defaultResources();
  // The limit is written into the text as a signed number, without being clamped or rejected.
  resources.maxVaryingVectors = -3;
  std::string constants = collectBuiltInTexts(GL_FRAGMENT_SHADER, SPEC_GLES2, resources)[4];
  EXPECT_NE(constants.find("const int gl_MaxVaryingVectors = -3;"), std::string::npos) << constants;
}

// The value 0x1234 is neither of the two shader kinds used elsewhere. The constants are then the
// only text and move to index 0. No default precision comes before them, and here they name highp
// themselves, unlike in the fragment list.
TEST(BuiltInTextsTest, OtherShaderKindsGetTheConstantsOnly) {
  std::vector<std::string> texts = collectBuiltInTexts(0x1234, SPEC_GLES2, defaultResources());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].find("const highp int gl_MaxVertexAttribs = 8;const highp int gl_MaxVertexUniformVectors"), 0u);
  EXPECT_EQ(declarations(texts[0]).size(), 8u);
}

class BuiltInScopeTest : public PoolTest {
 protected:
  // The base class sets up first and tears down last, so the scope is opened and closed while the
  // fixture's pool is in use.
  void SetUp() override {
    PoolTest::SetUp();
    table_.pushLevel();
  }
  void TearDown() override {
    table_.popLevel();
    PoolTest::TearDown();
  }
  // A parsed prototype: name with one float parameter per size given.
  Function* declare(const char* name, int size = 1) {
    // The return type and the single parameter have the same size, which lets one name be declared
    // at several sizes as separate overloads. The insertion also uses up a unique id, which the
    // tests of ids have to count in.
    Function* function = new Function(name, Type(EBasicFloat, EPrecNone, EQualTemporary, size));
    function->addParameter({nullptr, new Type(EBasicFloat, EPrecNone, EQualIn, size)});
    EXPECT_TRUE(table_.insert(function));
    return function;
  }
  const Variable* variable(const char* name) {
    // Gives null both for a name that is not found and for one that belongs to a function.
    Symbol* symbol = table_.find(name);
    return symbol ? symbol->asVariable() : nullptr;
  }

  SymbolTable table_;
};

TEST_F(BuiltInScopeTest, FragmentVariablesInOrderWithFragDataLast) {
  BuiltInResources resources = defaultResources();
  resources.maxDrawBuffers = 3;
  // The prototype takes id 1, so the variables added afterwards are numbered from 2 in the order
  // in which they are inserted.
  Function* sine = declare("sin");
  completeBuiltInScope(GL_FRAGMENT_SHADER, SPEC_GLES2, resources, table_);

  const struct {
    const char* name;
    const char* description;
    int32_t id;
  } expected[] = {
      {"gl_FragCoord", "FragCoord mediump 4-component vector of float", 2},
      {"gl_FrontFacing", "FrontFacing mediump bool", 3},
      {"gl_FragColor", "FragColor mediump 4-component vector of float", 4},
      {"gl_FragData[gl_MaxDrawBuffers]", "FragData mediump 4-component vector of float", 5},
      {"gl_PointCoord", "unknown qualifier mediump 2-component vector of float", 6},
      {"gl_FragData", "FragColor mediump array of 4-component vector of float", 7},
  };
  // The name with brackets is a plain variable whose name contains that text and whose type is no
  // array. The real array, gl_FragData, is added last and has the FragColor qualifier, not
  // FragData.
  for (const auto& e : expected) {
    const Variable* v = variable(e.name);
    ASSERT_NE(v, nullptr) << e.name;
    EXPECT_EQ(v->getType().completeDescription(), e.description) << e.name;
    EXPECT_EQ(v->getUniqueId(), e.id) << e.name;
  }
  // The description above says mediump, yet the stored precision is none. Code that needs the
  // precision must therefore not take it from the description.
  EXPECT_EQ(variable("gl_FrontFacing")->getType().getPrecision(), EPrecNone);
  EXPECT_EQ(variable("gl_FragData")->getType().getArraySize(), 3);
  // Three elements, from maxDrawBuffers, with four components each give 12.
  EXPECT_EQ(variable("gl_FragData")->getType().objectSize(), 12);
  EXPECT_EQ(variable("gl_Position"), nullptr);
  EXPECT_EQ(sine->getBuiltInOp(), EOpSine);
}

TEST_F(BuiltInScopeTest, VertexVariables) {
  completeBuiltInScope(GL_VERTEX_SHADER, SPEC_WEBGL, defaultResources(), table_);
  ASSERT_NE(variable("gl_Position"), nullptr);
  EXPECT_EQ(variable("gl_Position")->getType().completeDescription(), "Position highp 4-component vector of float");
  ASSERT_NE(variable("gl_PointSize"), nullptr);
  EXPECT_EQ(variable("gl_PointSize")->getType().completeDescription(), "PointSize mediump float");
  EXPECT_EQ(variable("gl_FragColor"), nullptr);
  EXPECT_EQ(variable("gl_FragData"), nullptr);
  // Nothing was declared beforehand, so a counter of 2 means that exactly the two vertex variables
  // were inserted.
  EXPECT_EQ(table_.getUniqueIdCounter(), 2);
}

// An unknown shader kind gets no variables: the counter and the symbol count still show only the
// one prototype. Binding functions to operators does not depend on the kind, so sin is bound all
// the same.
TEST_F(BuiltInScopeTest, OtherShaderKindsGetNoSpecialVariables) {
  Function* sine = declare("sin");
  BuiltInResources resources = defaultResources();
  resources.standardDerivatives = 1;
  completeBuiltInScope(0x1234, SPEC_GLES2, resources, table_);
  EXPECT_EQ(table_.getUniqueIdCounter(), 1);
  EXPECT_EQ(table_.levelAt(0)->symbolCount(), 1u);
  EXPECT_EQ(sine->getBuiltInOp(), EOpSine);
}

// Operators are attached by function name, so the scalar and the vector overload of min must both
// be reached, not just the first one found.
TEST_F(BuiltInScopeTest, OperatorsOfEveryOverloadAndDerivativeExtension) {
  Function* minScalar = declare("min");
  Function* minVector = declare("min", 3);
  Function* notFn = declare("not", 2);
  Function* texture = declare("texture2D", 2);
  Function* dFdx = declare("dFdx");
  Function* fwidth = declare("fwidth", 4);
  BuiltInResources resources = defaultResources();
  resources.standardDerivatives = 1;
  completeBuiltInScope(GL_FRAGMENT_SHADER, SPEC_GLES2, resources, table_);

  EXPECT_EQ(minScalar->getBuiltInOp(), EOpMin);
  EXPECT_EQ(minVector->getBuiltInOp(), EOpMin);
  EXPECT_EQ(notFn->getBuiltInOp(), EOpVectorLogicalNot);
  // Texture lookups have no operator of their own and stay at EOpNull, which here means unbound
  // and not an error.
  EXPECT_EQ(texture->getBuiltInOp(), EOpNull);
  EXPECT_TRUE(texture->getExtensionName().empty());
  EXPECT_EQ(dFdx->getBuiltInOp(), EOpDFdx);
  EXPECT_EQ(fwidth->getBuiltInOp(), EOpFwidth);
  // With the flag set, the derivative functions are also marked with the extension they belong to.
  // The scalar min shows that other functions are left unmarked.
  EXPECT_EQ(dFdx->getExtensionName(), "GL_OES_standard_derivatives");
  EXPECT_EQ(fwidth->getExtensionName(), "GL_OES_standard_derivatives");
  EXPECT_TRUE(minScalar->getExtensionName().empty());
}

TEST_F(BuiltInScopeTest, DerivativesStayUnboundWithoutTheFlag) {
  // The prototype is in the scope on purpose: the flag decides about the binding, not the presence
  // of the function.
  Function* dFdy = declare("dFdy");
  completeBuiltInScope(GL_FRAGMENT_SHADER, SPEC_GLES2, defaultResources(), table_);
  EXPECT_EQ(dFdy->getBuiltInOp(), EOpNull);
  EXPECT_TRUE(dFdy->getExtensionName().empty());
}

TEST_F(BuiltInScopeTest, ExtensionBehaviorFollowsTheDerivativesFlag) {
  BuiltInResources resources = defaultResources();
  ExtensionBehavior without;
  setUpExtensionBehavior(resources, without);
  // Without the flag the extension is not listed at all, which differs from being listed as
  // disabled.
  EXPECT_TRUE(without.empty());

  resources.standardDerivatives = 1;
  ExtensionBehavior with;
  setUpExtensionBehavior(resources, with);
  ASSERT_EQ(with.size(), 1u);
  EXPECT_EQ(with.begin()->first, "GL_OES_standard_derivatives");
  // The flag makes the extension known but does not turn it on: it starts out as disabled, and a
  // shader enables it with an #extension directive.
  EXPECT_EQ(with.begin()->second, BehaviorDisable);
}

}  // namespace
}  // namespace esslc
