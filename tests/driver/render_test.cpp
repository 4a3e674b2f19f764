// Every vertex/fragment pair of the shader corpus is run on the same grid:
// natively by the OpenGL ES 2.0 context from its ESSL source (the reference),
// by the desktop compatibility context from esslc's default translation, and
// by the core-profile context from the GLSL 1.50 and 3.30 translations. The
// pictures must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver_contexts.h"
#include "esslc.h"
#include "esslc_translation.h"
#include "golden/golden_support.h"
#include "picture_comparison.h"
#include "render_scene.h"

namespace {

// A vertex shader with this line is drawn as points, not triangles.
constexpr const char* kPointsMarker = "// draw: points";

// Only the .vert files are listed, so a vertex shader without a partner fails later, when its
// .frag reads as empty. Passing an error code keeps a missing corpus directory from throwing here;
// the list is then empty.
std::vector<std::string> corpusPairs() {
  std::vector<std::string> stems;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ESSLC_DRIVER_SHADERS, error)) {
    if (entry.path().extension() == ".vert") stems.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified, so sorting keeps the order of the tests the same from run to
  // run.
  std::sort(stems.begin(), stems.end());
  return stems;
}

// The result of readFile is not passed on. A caller has to look at the text itself, as the corpus
// test does when it refuses an empty fragment shader.
std::string readShader(const std::string& stem, const char* extension) {
  std::string text;
  esslc_golden::readFile(std::string(ESSLC_DRIVER_SHADERS) + "/" + stem + extension, &text);
  return text;
}

// One corpus pair as translated for one dialect. The test builds it anew for each row of
// kDialects, so that evidence can print sources and translations together.
struct ShaderPair {
  std::string vertex;
  std::string fragment;
  Translation vertexTranslation;
  Translation fragmentTranslation;
};

// The translations a pair is drawn from, and the context each runs in.
struct Dialect {
  const char* name;
  // Option bits handed to translateShader for both shaders of a pair; 0 asks for the default
  // output.
  int options;
  DriverApi api;
};
constexpr Dialect kDialects[] = {
    {"GLSL 1.10/1.20", 0, DriverApi::Desktop},
    {"GLSL 1.50", OPT_OUTPUT_GLSL_150, DriverApi::Core},
    {"GLSL 3.30", OPT_OUTPUT_GLSL_330, DriverApi::Core},
};

// Both render logs go in whether or not the drawing worked, so this can only be built after both
// contexts have run.
std::string evidence(const ShaderPair& pair, const Dialect& dialect, const RenderResult& reference,
                     const RenderResult& translated) {
  return "--- ESSL vertex shader\n" + pair.vertex + "--- ESSL fragment shader\n" + pair.fragment +
         "--- translated vertex shader (" + dialect.name + ")\n" + pair.vertexTranslation.objectCode +
         "--- translated fragment shader\n" + pair.fragmentTranslation.objectCode + "--- ES 2.0 driver (" +
         DriverContexts::instance().describe(DriverApi::Es2) + ")\n" + reference.log + "--- desktop driver (" +
         DriverContexts::instance().describe(dialect.api) + ")\n" + translated.log;
}

// The context is made current before gl() is used, because GL calls act on whatever context is
// current. If that fails, the result keeps rendered at false and carries the reason as its log, so
// callers need no separate error path.
RenderResult renderIn(DriverApi api, const std::string& vertex, const std::string& fragment, Primitive primitive) {
  DriverContexts& contexts = DriverContexts::instance();
  std::string reason;
  if (!contexts.makeCurrent(api, &reason)) {
    RenderResult failed;
    failed.log = reason;
    return failed;
  }
  return renderScene(contexts.gl(), api, vertex, fragment, primitive);
}

class CorpusRenderTest : public testing::TestWithParam<std::string> {};

TEST_P(CorpusRenderTest, TranslationDrawsWhatTheSourceDraws) {
  if (!DriverContexts::instance().unavailableReason().empty())
    GTEST_SKIP() << "no driver: " << DriverContexts::instance().unavailableReason();
  const std::string vertex = readShader(GetParam(), ".vert");
  const std::string fragment = readShader(GetParam(), ".frag");
  ASSERT_FALSE(fragment.empty()) << GetParam() << ".frag is missing or empty";
  // The marker is looked for anywhere in the ESSL source, and the one answer serves the reference
  // and the translations alike, so a translation that drops comments is still drawn as points.
  const Primitive primitive = vertex.find(kPointsMarker) != std::string::npos ? Primitive::Points : Primitive::Triangles;
  // Drawn once from the untranslated source and then compared with the picture of each dialect.
  const RenderResult reference = renderIn(DriverApi::Es2, vertex, fragment, primitive);
  ASSERT_TRUE(reference.rendered) << "the ES 2.0 driver cannot run the corpus pair itself\n" << reference.log;
  // A flat reference would also match a translation that ignores its inputs. The failure is not
  // fatal, so the dialects are still compared.
  EXPECT_TRUE(hasDetail(reference.picture)) << "the reference picture is one flat colour";

  for (const Dialect& dialect : kDialects) {
    ShaderPair pair{vertex, fragment, translateShader(ShaderKind::Vertex, vertex, dialect.options),
                    translateShader(ShaderKind::Fragment, fragment, dialect.options)};
    // A rejected shader ends the test for the remaining dialects too, unlike a translation that
    // fails to render.
    ASSERT_TRUE(pair.vertexTranslation.success) << "esslc rejects the vertex shader\n"
                                                << pair.vertex << pair.vertexTranslation.infoLog;
    ASSERT_TRUE(pair.fragmentTranslation.success) << "esslc rejects the fragment shader\n"
                                                  << pair.fragment << pair.fragmentTranslation.infoLog;
    const RenderResult translated = renderIn(dialect.api, pair.vertexTranslation.objectCode,
                                             pair.fragmentTranslation.objectCode, primitive);
    // The trace lasts until the end of this loop pass, so the evidence is attached to this
    // dialect's failures and not to the next one's.
    SCOPED_TRACE(evidence(pair, dialect, reference, translated));
    // The compatibility context accepts the old built-in names, so only core output is held to
    // having none of them.
    if (dialect.api == DriverApi::Core) {
      EXPECT_EQ(compatibilityOnlyNames(pair.vertexTranslation.objectCode + pair.fragmentTranslation.objectCode), "");
    }
    EXPECT_TRUE(translated.rendered) << "the desktop driver cannot run the " << dialect.name << " translation";
    // Without a rendering there is no picture to compare, but the next dialect still gets its
    // turn.
    if (!translated.rendered) continue;
    const std::string differences = pictureDifferences(reference.picture, translated.picture);
    EXPECT_TRUE(differences.empty()) << dialect.name << ": " << differences;
  }
}

// The comparison must see a change as small as one constant in the
// fragment shader; otherwise agreeing pictures would prove nothing.
TEST(CorpusRenderHarness, SeesAChangedConstant) {
  if (!DriverContexts::instance().unavailableReason().empty())
    GTEST_SKIP() << "no driver: " << DriverContexts::instance().unavailableReason();
  const std::string vertex = readShader("basic_varyings", ".vert");
  const std::string fragment = readShader("basic_varyings", ".frag");
  std::string changed = fragment;
  const std::size_t constant = changed.find("0.25");
  // Fatal, because replace throws when given npos as its position.
  ASSERT_NE(constant, std::string::npos);
  changed.replace(constant, 4, "0.35");
  const Translation vertexTranslation = translateShader(ShaderKind::Vertex, vertex);
  const Translation changedTranslation = translateShader(ShaderKind::Fragment, changed);
  ASSERT_TRUE(vertexTranslation.success && changedTranslation.success) << changedTranslation.infoLog;
  // The reference uses the unchanged fragment shader and the translation the changed one, so the
  // pictures have to differ.
  const RenderResult reference = renderIn(DriverApi::Es2, vertex, fragment, Primitive::Triangles);
  const RenderResult translated =
      renderIn(DriverApi::Desktop, vertexTranslation.objectCode, changedTranslation.objectCode, Primitive::Triangles);
  ASSERT_TRUE(reference.rendered && translated.rendered) << reference.log << translated.log;
  EXPECT_FALSE(pictureDifferences(reference.picture, translated.picture).empty());
}

// The file stem becomes the test name. GoogleTest accepts only letters, digits and underscores
// there, and no duplicates, so corpus files have to be named accordingly.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRenderTest, testing::ValuesIn(corpusPairs()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
