#include "compiler/glsl_translator.h"

#include "output/translate.h"

namespace esslc {

bool GlslTranslator::translate(TreeNode* root) { return translateToGlsl(root, infoSink()); }

}  // namespace esslc
