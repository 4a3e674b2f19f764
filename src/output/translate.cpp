#include "output/translate.h"

#include <string>

#include "output/glsl_writer.h"
#include "output/translation_survey.h"
#include "output/version_detector.h"
#include "runtime/info_sink.h"
#include "tree/intermediate.h"

namespace esslc {

namespace {

// The ES lookups as functions of their own, defined before any declaration of
// the shader, where the core functions they call are not yet hidden by an
// attribute or uniform of the same name. A bias exists in fragment shaders
// only.
void writeCoreLookupWrappers(InfoText& obj, ShaderStage stage) {
  obj << "vec4 esslc_texture2D(sampler2D s, vec2 p){\nreturn texture(s, p);\n}\n"
         "vec4 esslc_texture2DProj(sampler2D s, vec3 p){\nreturn textureProj(s, p);\n}\n"
         "vec4 esslc_texture2DProj(sampler2D s, vec4 p){\nreturn textureProj(s, p);\n}\n"
         "vec4 esslc_textureCube(samplerCube s, vec3 p){\nreturn texture(s, p);\n}\n"
         "vec4 esslc_texture2DLod(sampler2D s, vec2 p, float lod){\nreturn textureLod(s, p, lod);\n}\n"
         "vec4 esslc_texture2DProjLod(sampler2D s, vec3 p, float lod){\nreturn textureProjLod(s, p, lod);\n}\n"
         "vec4 esslc_texture2DProjLod(sampler2D s, vec4 p, float lod){\nreturn textureProjLod(s, p, lod);\n}\n"
         "vec4 esslc_textureCubeLod(samplerCube s, vec3 p, float lod){\nreturn textureLod(s, p, lod);\n}\n";
  if (stage != ShaderStage::Fragment) return;
  obj << "vec4 esslc_texture2D(sampler2D s, vec2 p, float bias){\nreturn texture(s, p, bias);\n}\n"
         "vec4 esslc_texture2DProj(sampler2D s, vec3 p, float bias){\nreturn textureProj(s, p, bias);\n}\n"
         "vec4 esslc_texture2DProj(sampler2D s, vec4 p, float bias){\nreturn textureProj(s, p, bias);\n}\n"
         "vec4 esslc_textureCube(samplerCube s, vec3 p, float bias){\nreturn texture(s, p, bias);\n}\n";
}

// The version line of a core dialect, and the outputs that stand for
// gl_FragColor and gl_FragData: 3.30 places them at location 0 itself.
void writeCorePreamble(InfoText& obj, const TranslationTarget& target, const TranslationSurvey& survey) {
  const bool core330 = target.dialect == GlslDialect::Core330;
  obj << (core330 ? "#version 330 core\n" : "#version 150\n");
  const char* location = core330 ? "layout(location = 0) " : "";
  if (survey.usesFragColor()) obj << location << "out vec4 " << survey.coreOutputName(kCoreFragColorName) << ";\n";
  if (survey.fragDataSize() > 0) {
    obj << location << "out vec4 " << survey.coreOutputName(kCoreFragDataName) << "[" << survey.fragDataSize() << "];\n";
  }
  if (survey.hidesCoreLookups()) writeCoreLookupWrappers(obj, target.stage);
}

}  // namespace

bool translateToGlsl(TreeNode* root, InfoSink& sink, const TranslationTarget& target, std::size_t maxBytes) {
  if (!root) return true;
  TranslationSurvey survey;
  survey.survey(root);
  return translateSurveyedToGlsl(root, survey, sink, target, maxBytes);
}

bool translateSurveyedToGlsl(TreeNode* root, TranslationSurvey& survey, InfoSink& sink,
                             const TranslationTarget& target, std::size_t maxBytes) {
  if (!root) return true;
  survey.chooseOwnNames(target.dialect);
  survey.reportKeptReservedNames(sink.info);
  if (isCoreDialect(target.dialect)) {
    writeCorePreamble(sink.obj, target, survey);
  } else if (survey.version() > VersionDetector::kDefaultVersion) {
    // 1.10 is what a desktop compiler assumes without a version line.
    sink.obj << "#version " << survey.version() << "\n";
  }
  GlslWriter writer(sink.obj, maxBytes, survey, target);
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
