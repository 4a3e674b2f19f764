#include "compiler/glsl_translator.h"

#include "esslc.h"
#include "output/translate.h"

namespace esslc {

bool GlslTranslator::translate(TreeNode* root) {
  return translateToGlsl(root, infoSink(), shaderKind() == GL_VERTEX_SHADER ? ShaderStage::Vertex : ShaderStage::Fragment);
}

}  // namespace esslc
