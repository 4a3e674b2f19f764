// Every object code of the golden cases goes through the desktop OpenGL
// driver: it must compile, and link with a companion shader of the other kind.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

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

TEST_P(GoldenObjectCodeTest, DesktopDriverCompilesAndLinks) {
  DriverContexts& contexts = DriverContexts::instance();
  if (!contexts.unavailableReason().empty()) GTEST_SKIP() << "no driver: " << contexts.unavailableReason();
  std::string reason;
  ASSERT_TRUE(contexts.makeCurrent(DriverApi::Desktop, &reason)) << reason;

  const GoldenObjectCode golden = compileGoldenCase(GetParam());
  ASSERT_TRUE(golden.translation.success) << GetParam() << ": the case no longer compiles\n"
                                          << golden.translation.infoLog;
  const GlApi& gl = contexts.gl();
  const bool vertex = golden.kind == ShaderKind::Vertex;
  const std::string companion =
      vertex ? std::string(kTrivialFragmentShader) : companionVertexShader(golden.translation.objectCode);
  const ProgramBuild build = vertex ? buildGlProgram(gl, golden.translation.objectCode, companion)
                                    : buildGlProgram(gl, companion, golden.translation.objectCode);
  EXPECT_TRUE(build.linked) << evidence(GetParam(), golden, companion, build.log);
  if (build.program != 0) gl.glDeleteProgram(build.program);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenObjectCodeTest, testing::ValuesIn(goldenObjectCodeCases()), caseName);

}  // namespace
