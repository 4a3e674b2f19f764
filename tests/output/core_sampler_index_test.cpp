// Core translations write a call that takes a sampler array element by a
// variable index once for each element; an index with side effects must not
// run more than once for it.
#include <gtest/gtest.h>

#include <string>

#include "../golden/golden_support.h"

namespace {

std::string coreObjectCode(const char* source) {
  esslc_golden::CompileRequest request;
  request.options = OPT_OBJECT_CODE | OPT_OUTPUT_GLSL_150;
  request.sources.push_back(source);
  const esslc_golden::CompileResult result = esslc_golden::compileShader(request);
  EXPECT_TRUE(result.success) << result.infoLog;
  return result.objectCode;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(CoreSamplerIndex, AnIndexWithSideEffectsIsLeftAsWritten) {
  const std::string code = coreObjectCode(
      "precision mediump float;\n"
      "uniform sampler2D ts[3];\n"
      "uniform int u;\n"
      "void main() { int k = u; gl_FragColor = texture2D(ts[k++], vec2(0.5)) * float(k); }\n");
  EXPECT_EQ(occurrences(code, "k++"), 1u) << code;
  EXPECT_NE(code.find("texture(ts[(k++)], vec2(0.5, 0.5))"), std::string::npos) << code;
}

}  // namespace
