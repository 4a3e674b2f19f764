#include "output/translate.h"

#include <string>

#include "output/glsl_writer.h"
#include "output/translation_survey.h"
#include "output/version_detector.h"
#include "runtime/info_sink.h"
#include "tree/intermediate.h"

namespace esslc {

bool translateToGlsl(TreeNode* root, InfoSink& sink, ShaderStage stage, std::size_t maxBytes) {
  if (!root) return true;
  VersionDetector detector;
  root->traverse(&detector);
  TranslationSurvey survey;
  survey.survey(root);
  survey.reportKeptReservedNames(sink.info);
  // 1.10 is what a desktop compiler assumes without a version line.
  if (detector.version() > VersionDetector::kDefaultVersion) sink.obj << "#version " << detector.version() << "\n";
  GlslWriter writer(sink.obj, maxBytes, survey, stage == ShaderStage::Vertex && !survey.assignsPosition());
  if (writer.write(root)) {
    // A shader of a single declaration or prototype is that node itself, with
    // no statement list around it to end it; desktop compilers need the ";".
    if (GlslWriter::needsSemicolon(root)) sink.obj << ";\n";
    return true;
  }
  // Half a translation is no use to a host: hand out none.
  sink.obj.clear();
  std::string reason = "object code too large (limit is " + std::to_string(maxBytes) + " bytes)";
  sink.info.message(EMsgError, reason.c_str());
  return false;
}

}  // namespace esslc
