// Every object code of the golden cases goes through the desktop OpenGL
// driver: it must compile, and link with a companion shader of the other kind.
// A case in the default dialect is checked in a compatibility context, and
// translated again in both core dialects for a core-profile context; a case
// that asks for a core dialect itself is checked in that context.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "esslc.h"
#include "companion_shaders.h"
#include "driver_contexts.h"
#include "esslc_translation.h"
#include "gl_program.h"

namespace {

std::string caseName(const testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).parent_path().filename().string() + "_" +
                     std::filesystem::path(info.param).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.index);
}

std::string evidence(const std::string& path, const GoldenObjectCode& golden, const std::string& companion,
                     const std::string& driverLog) {
  return "case file: " + path + "\n--- ESSL source\n" + golden.source + "--- object code (desktop GLSL)\n" +
         golden.translation.objectCode + "--- companion shader\n" + companion + "--- desktop driver log\n" +
         driverLog;
}

class GoldenObjectCodeTest : public testing::TestWithParam<std::string> {};

// The case's object code (with extraOptions added) in api's context.
void expectBuildsIn(DriverApi api, const std::string& path, int extraOptions) {
  DriverContexts& contexts = DriverContexts::instance();
  std::string reason;
  ASSERT_TRUE(contexts.makeCurrent(api, &reason)) << reason;
  const GoldenObjectCode golden = compileGoldenCase(path, extraOptions);
  ASSERT_TRUE(golden.translation.success) << path << ": the case no longer compiles\n" << golden.translation.infoLog;
  const GlApi& gl = contexts.gl();
  const bool vertex = golden.kind == ShaderKind::Vertex;
  const bool core = api == DriverApi::Core;
  const std::string companion = vertex ? std::string(core ? kTrivialCoreFragmentShader : kTrivialFragmentShader)
                                       : companionVertexShader(golden.translation.objectCode);
  const ProgramBuild build = vertex ? buildGlProgram(gl, golden.translation.objectCode, companion, core)
                                    : buildGlProgram(gl, companion, golden.translation.objectCode, core);
  EXPECT_TRUE(build.linked) << evidence(path, golden, companion, build.log);
  if (core) {
    EXPECT_EQ(compatibilityOnlyNames(golden.translation.objectCode), "") << golden.translation.objectCode;
  }
  if (build.program != 0) gl.glDeleteProgram(build.program);
}

TEST_P(GoldenObjectCodeTest, DesktopDriverCompilesAndLinks) {
  DriverContexts& contexts = DriverContexts::instance();
  if (!contexts.unavailableReason().empty()) GTEST_SKIP() << "no driver: " << contexts.unavailableReason();
  if (goldenCaseIsCore(GetParam())) {
    expectBuildsIn(DriverApi::Core, GetParam(), 0);
    return;
  }
  expectBuildsIn(DriverApi::Desktop, GetParam(), 0);
  {
    SCOPED_TRACE("translated to GLSL 1.50");
    expectBuildsIn(DriverApi::Core, GetParam(), OPT_OUTPUT_GLSL_150);
  }
  {
    SCOPED_TRACE("translated to GLSL 3.30");
    expectBuildsIn(DriverApi::Core, GetParam(), OPT_OUTPUT_GLSL_330);
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenObjectCodeTest, testing::ValuesIn(goldenObjectCodeCases()), caseName);

}  // namespace
