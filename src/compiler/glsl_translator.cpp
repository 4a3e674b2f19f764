#include "compiler/glsl_translator.h"

#include "compiler/compile_stages.h"

namespace esslc {

void GlslTranslator::translate(TreeNode* root) { translatePass(root, *this); }

}  // namespace esslc
