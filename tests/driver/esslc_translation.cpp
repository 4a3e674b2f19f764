/*
 * Runs esslc for the driver tests through the golden helpers and reduces each outcome to a
 * Translation. Source reaches the compiler either as a single string under fixed resources, or as
 * a golden case read from disk with its own request plus added option bits. Case files are found
 * by walking the golden directory and kept when their recorded sections promise object code. A
 * separate word scan searches finished object code for names that core contexts may refuse.
 */
#include "esslc_translation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "esslc.h"
#include "golden/golden_support.h"

namespace {

constexpr int kCorpusVertexTextureUnits = 4;

int glKind(ShaderKind kind) { return kind == ShaderKind::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER; }

// A case whose result is "success" still drops out if it did not ask for object code, or if
// OPT_SOURCE_PATH is set.
bool expectsObjectCode(const esslc_golden::GoldenCase& golden) {
  const esslc_golden::Section* result = golden.find(esslc_golden::kSectionResult);
  return golden.error.empty() && golden.find(esslc_golden::kSectionObjectCode) != nullptr && result != nullptr &&
         esslc_golden::trimmed(result->text) == "success" && (golden.request.options & OPT_OBJECT_CODE) != 0 &&
         (golden.request.options & OPT_SOURCE_PATH) == 0;
}

std::vector<std::string> caseFiles(const std::string& root) {
  std::vector<std::string> files;
  std::error_code error;
  // The error_code forms end the walk instead of throwing, so a missing root gives an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".case") files.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting keeps the list, and the indices in test names made
  // from it, the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

constexpr const char* kCompatibilityOnlyNames[] = {
    "attribute",     "varying",     "gl_FragColor",     "gl_FragData",  "texture2D",     "texture2DProj",
    "texture2DLod",  "texture2DProjLod", "textureCube", "textureCubeLod"};

// The cast matters because isalnum is undefined for negative char values.
bool isIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::string compatibilityOnlyNames(const std::string& objectCode) {
  std::string found;
  for (std::size_t i = 0; i < objectCode.size();) {
    if (!isIdentifierCharacter(objectCode[i])) {
      ++i;
      continue;
    }
    // Takes the longest run of identifier characters, so texture2DLod is compared whole and does
    // not also count as texture2D.
    std::size_t end = i;
    while (end < objectCode.size() && isIdentifierCharacter(objectCode[end])) ++end;
    const std::string word = objectCode.substr(i, end - i);
    for (const char* name : kCompatibilityOnlyNames) {
      // Repeats are kept: two uses of varying give "varying varying".
      if (word == name) found += (found.empty() ? "" : " ") + word;
    }
    i = end;
  }
  return found;
}

Translation translateShader(ShaderKind kind, const std::string& source, int extraOptions) {
  esslc_golden::CompileRequest request;
  request.kind = glKind(kind);
  request.options = OPT_OBJECT_CODE | extraOptions;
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

bool goldenCaseIsCore(const std::string& path) {
  return (esslc_golden::readCase(path).request.options & (OPT_OUTPUT_GLSL_150 | OPT_OUTPUT_GLSL_330)) != 0;
}

GoldenObjectCode compileGoldenCase(const std::string& path, int extraOptions) {
  esslc_golden::GoldenCase golden = esslc_golden::readCase(path);
  // Bits can only be added here, not cleared, so a requested dialect joins whatever the case
  // already asks for.
  golden.request.options |= extraOptions;
  const esslc_golden::CompileResult result = esslc_golden::compileShader(golden.request);
  GoldenObjectCode entry;
  entry.kind = golden.request.kind == GL_VERTEX_SHADER ? ShaderKind::Vertex : ShaderKind::Fragment;
  for (const std::string& text : golden.request.sources) entry.source += text;
  entry.translation.success = result.constructed && result.success;
  entry.translation.infoLog = result.infoLog;
  entry.translation.objectCode = result.objectCode;
  return entry;
}
