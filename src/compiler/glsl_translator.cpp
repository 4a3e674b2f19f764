/*
 * Turns a tree into desktop GLSL: the shader kind gives the stage, the compile options give the
 * dialect, and the writer then works from the survey the driver has already taken.
 */
#include "compiler/glsl_translator.h"

#include "esslc.h"
#include "output/translate.h"

namespace esslc {

namespace {

// 3.30 wins when a host sets both bits.
GlslDialect dialectOf(int options) {
  if (options & OPT_OUTPUT_GLSL_330) return GlslDialect::Core330;
  if (options & OPT_OUTPUT_GLSL_150) return GlslDialect::Core150;
  return GlslDialect::Compatibility;
}

}  // namespace

bool GlslTranslator::translate(TreeNode* root, int options, TranslationSurvey& survey) {
  TranslationTarget target;
  // Any kind other than GL_VERTEX_SHADER is translated as a fragment shader.
  target.stage = shaderKind() == GL_VERTEX_SHADER ? ShaderStage::Vertex : ShaderStage::Fragment;
  target.dialect = dialectOf(options);
  return translateSurveyedToGlsl(root, survey, infoSink(), target);
}

}  // namespace esslc
