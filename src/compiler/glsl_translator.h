// The only kind of compiler the library makes: it translates into desktop GLSL.
#pragma once

#include "compiler/shader_compiler.h"

namespace esslc {

class GlslTranslator : public ShaderCompiler {
 public:
  GlslTranslator(int shaderKind, ShaderSpec spec) : ShaderCompiler(shaderKind, spec) {}

  bool translate(TreeNode* root, int options, TranslationSurvey& survey) override;
};

}  // namespace esslc
