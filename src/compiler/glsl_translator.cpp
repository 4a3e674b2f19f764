#include "compiler/glsl_translator.h"

#include "output/translate.h"

namespace esslc {

void GlslTranslator::translate(TreeNode* root) { translateToGlsl(root, infoSink()); }

}  // namespace esslc
