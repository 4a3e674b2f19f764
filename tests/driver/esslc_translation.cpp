#include "esslc_translation.h"

#include <algorithm>
#include <filesystem>

#include "esslc.h"
#include "golden/golden_support.h"

namespace {

constexpr int kCorpusVertexTextureUnits = 4;

int glKind(ShaderKind kind) { return kind == ShaderKind::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER; }

bool expectsObjectCode(const esslc_golden::GoldenCase& golden) {
  const esslc_golden::Section* result = golden.find(esslc_golden::kSectionResult);
  return golden.error.empty() && golden.find(esslc_golden::kSectionObjectCode) != nullptr && result != nullptr &&
         esslc_golden::trimmed(result->text) == "success" && (golden.request.options & OPT_OBJECT_CODE) != 0 &&
         (golden.request.options & OPT_SOURCE_PATH) == 0;
}

std::vector<std::string> caseFiles(const std::string& root) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".case") files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

Translation translateShader(ShaderKind kind, const std::string& source) {
  esslc_golden::CompileRequest request;
  request.kind = glKind(kind);
  request.options = OPT_OBJECT_CODE;
  request.resources.maxVertexTextureImageUnits = kCorpusVertexTextureUnits;
  request.resources.standardDerivatives = 1;
  request.sources.push_back(source);
  const esslc_golden::CompileResult result = esslc_golden::compileShader(request);
  Translation translation;
  translation.success = result.constructed && result.success;
  translation.infoLog = result.constructed ? result.infoLog : "the compiler could not be constructed";
  translation.objectCode = result.objectCode;
  return translation;
}

std::vector<std::string> goldenObjectCodeCases() {
  std::vector<std::string> list;
  for (const std::string& path : caseFiles(std::string(ESSLC_TEST_DATA) + "/golden")) {
    if (expectsObjectCode(esslc_golden::readCase(path))) list.push_back(path);
  }
  return list;
}

GoldenObjectCode compileGoldenCase(const std::string& path) {
  const esslc_golden::GoldenCase golden = esslc_golden::readCase(path);
  const esslc_golden::CompileResult result = esslc_golden::compileShader(golden.request);
  GoldenObjectCode entry;
  entry.kind = golden.request.kind == GL_VERTEX_SHADER ? ShaderKind::Vertex : ShaderKind::Fragment;
  for (const std::string& text : golden.request.sources) entry.source += text;
  entry.translation.success = result.constructed && result.success;
  entry.translation.infoLog = result.infoLog;
  entry.translation.objectCode = result.objectCode;
  return entry;
}
