#include "output/translate.h"

#include "output/glsl_writer.h"
#include "output/version_detector.h"
#include "runtime/info_sink.h"
#include "tree/intermediate.h"

namespace esslc {

void translateToGlsl(TreeNode* root, InfoSink& sink) {
  if (!root) return;
  VersionDetector detector;
  root->traverse(&detector);
  // 1.10 is what a desktop compiler assumes without a version line.
  if (detector.version() > VersionDetector::kDefaultVersion) sink.obj << "#version " << detector.version() << "\n";
  GlslWriter writer(sink.obj);
  writer.write(root);
}

}  // namespace esslc
